// The data directory and the save directory; see paths.h.
#include "engine/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

static bool is_dir(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool is_file(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

static std::string parent_of(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

paths_choice paths_choose(const paths_facts &facts)
{
    paths_choice c;
    if (facts.cwd_data || facts.installed.empty()) {
        // A working copy, or nothing better: "data" as it always was.
        c.data_dir = "data";
        return c;
    }
    c.data_dir = facts.installed;
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored.
    if (!facts.xdg_data_home.empty() && facts.xdg_data_home[0] == '/')
        c.user_dir = facts.xdg_data_home + "/korvadel";
    else if (!facts.home.empty())
        c.user_dir = facts.home + "/.local/share/korvadel";
    else
        c.no_home = true;
    return c;
}

std::string paths_exe()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "";
    buf[n] = '\0';
    return buf;
}

paths_facts paths_probe(const std::string &exe)
{
    paths_facts f;
    f.cwd_data = is_dir("data");
    if (!exe.empty()) {
        std::string prefix = parent_of(parent_of(exe));
        std::string share = (prefix == "/" ? "" : prefix) + "/share/korvadel";
        if (!prefix.empty() && is_dir(share))
            f.installed = share;
    }
    if (const char *x = getenv("XDG_DATA_HOME"))
        f.xdg_data_home = x;
    const char *home = getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        struct passwd *pw = getpwuid(geteuid());
        home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    if (home != nullptr)
        f.home = home;
    return f;
}

static paths_choice current;
static bool chosen = false;

const paths_choice &paths_current()
{
    if (!chosen) {
        current = paths_choose(paths_probe(paths_exe()));
        chosen = true;
    }
    return current;
}

void paths_set(const paths_choice &choice)
{
    current = choice;
    chosen = true;
}

void paths_reset() { chosen = false; }

std::string paths_read(const char *name)
{
    const paths_choice &c = paths_current();
    if (!c.user_dir.empty()) {
        std::string mine = c.user_dir + "/" + name;
        if (is_file(mine))
            return mine;
    }
    return c.data_dir + "/" + name;
}

// Makes dir and every missing directory above it. On failure, failed is the
// directory that could not be made and errno says why.
static bool make_dirs(const std::string &dir, std::string &failed)
{
    if (dir.empty() || is_dir(dir))
        return true;
    std::string up = parent_of(dir);
    if (!up.empty() && up != dir && !make_dirs(up, failed))
        return false;
    if (mkdir(dir.c_str(), 0755) == 0)
        return true;
    if (errno == EEXIST) {
        if (is_dir(dir))
            return true;
        errno = ENOTDIR;  // a file is in the way
    }
    failed = dir;
    return false;
}

std::string paths_write(const char *name)
{
    const paths_choice &c = paths_current();
    if (c.no_home) {
        fprintf(stderr, "Can not save %s: no home directory to save in\n", name);
        // A path no one can create, so the caller's write fails and reports.
        return std::string("/dev/null/") + name;
    }
    // A working copy saves into data/ as it always has: nothing is made
    // there, so a save into a mappack that is gone writes nothing.
    if (c.user_dir.empty())
        return c.data_dir + "/" + name;
    std::string path = c.user_dir + "/" + name;
    std::string failed;
    if (!make_dirs(parent_of(path), failed))
        fprintf(stderr, "Can not create directory %s: %s\n", failed.c_str(), strerror(errno));
    return path;
}

int paths_listing_dirs(const char *dir, std::string out[2])
{
    const paths_choice &c = paths_current();
    int n = 0;
    out[n++] = c.data_dir + "/" + dir;
    if (!c.user_dir.empty())
        out[n++] = c.user_dir + "/" + dir;
    return n;
}
