// The scratch copy of the mappacks; see scratch.h.
#include "scratch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds a throwaway data/levels tree holding just the level files, works inside it and deletes it
// afterwards. scratch_enter notes the starting directory, copies pack by pack and changes
// directory last; scratch_leave undoes this from the two strings here, which have room for one
// scratch copy at a time. A relative path must go through scratch_outside before scratch_enter,
// since it is resolved against the working directory at the time of the call.
std::string started_in;
std::string scratch_dir;

// Gives an empty list when the directory cannot be opened. Skipping names with a leading dot drops
// "." and ".." along with hidden files.
std::vector<std::string> entries(const std::string &dir)
{
    std::vector<std::string> out;
    DIR *d = opendir(dir.c_str());
    if (d == nullptr)
        return out;
    while (dirent *e = readdir(d))
        if (e->d_name[0] != '.')
            out.push_back(e->d_name);
    closedir(d);
    return out;
}

int copy_file(const std::string &from, const std::string &to)
{
    FILE *in = fopen(from.c_str(), "rb");
    if (in == nullptr)
        return 0;
    FILE *out = fopen(to.c_str(), "wb");
    int ok = out != nullptr;
    char buf[65536];
    size_t n;
    while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0)
        ok = fwrite(buf, 1, n, out) == n;
    ok = ok && !ferror(in);
    fclose(in);
    // Buffered bytes may reach the disk only at the close, so a failed close is a failed copy.
    if (out != nullptr && fclose(out) != 0)
        ok = 0;
    return ok;
}

// "level<N>.lev", the names the game loads.
bool level_file_name(const std::string &name)
{
    // Ten is "level", one digit and ".lev". Without this check "level.lev", with nine characters,
    // would pass, as the digit loop would have nothing to look at.
    if (name.size() < 10 || name.compare(0, 5, "level") != 0 || name.compare(name.size() - 4, 4, ".lev") != 0)
        return false;
    for (size_t i = 5; i < name.size() - 4; i++)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

int remove_one(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

}  // namespace

int scratch_enter(std::string *why)
{
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) {
        *why = std::string("cannot tell the working directory: ") + strerror(errno);
        return 0;
    }
    started_in = cwd;
    const std::string levels = started_in + "/data/levels";
    struct stat st;
    if (stat(levels.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *why = "no data/levels here (run the planner where data/ is)";
        return 0;
    }
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/korvadel-plan.XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        *why = std::string("cannot make a scratch directory: ") + strerror(errno);
        return 0;
    }
    scratch_dir = tmpl;
    bool ok = mkdir((scratch_dir + "/data").c_str(), 0755) == 0 &&
              mkdir((scratch_dir + "/data/levels").c_str(), 0755) == 0;
    for (const std::string &pack : entries(levels)) {
        const std::string from = levels + "/" + pack;
        // After a failure the remaining packs are passed over; a plain file among the packs is
        // skipped without counting as a failure.
        if (!ok || stat(from.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        const std::string to = scratch_dir + "/data/levels/" + pack;
        ok = mkdir(to.c_str(), 0755) == 0;
        for (const std::string &file : entries(from))
            if (ok && level_file_name(file))
                ok = copy_file(from + "/" + file, to + "/" + file);
    }
    // The reason is built before scratch_leave, which clears scratch_dir.
    if (!ok || chdir(scratch_dir.c_str()) != 0) {
        *why = "cannot copy the mappacks to " + scratch_dir;
        scratch_leave();
        return 0;
    }
    return 1;
}

void scratch_leave()
{
    if (!started_in.empty() && chdir(started_in.c_str()) != 0)
        fprintf(stderr, "korvadel-plan: cannot go back to %s\n", started_in.c_str());
    // FTW_DEPTH visits contents before their directory, which remove needs to be empty; FTW_PHYS
    // removes a symbolic link itself and does not follow it.
    if (!scratch_dir.empty())
        nftw(scratch_dir.c_str(), remove_one, 16, FTW_DEPTH | FTW_PHYS);
    scratch_dir.clear();
}

std::string scratch_outside(const std::string &path)
{
    char cwd[4096];
    if (path.empty() || path[0] == '/' || getcwd(cwd, sizeof cwd) == nullptr)
        return path;
    return std::string(cwd) + "/" + path;
}
