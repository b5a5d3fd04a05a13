// Scratch directory and the exit seam of the fuzz targets; see fuzz_support.h.
// The targets are linked with -Wl,--wrap=exit,--wrap=fopen,--wrap=fclose so
// every call of the engine to exit, fopen and fclose comes here first.
#include "fuzz_support.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" {
[[noreturn]] void __real_exit(int status);
FILE *__real_fopen(const char *path, const char *mode);
int __real_fclose(FILE *f);
}

static jmp_buf *guard_jump = nullptr;
static int guard_status = 0;
static std::set<FILE *> *guard_open_files = nullptr;

extern "C" [[noreturn]] void __wrap_exit(int status)
{
    if (guard_jump != nullptr) {
        guard_status = status;
        longjmp(*guard_jump, 1);
    }
    __real_exit(status);
}

extern "C" FILE *__wrap_fopen(const char *path, const char *mode)
{
    FILE *f = __real_fopen(path, mode);
    if (f != nullptr && guard_open_files != nullptr)
        guard_open_files->insert(f);
    return f;
}

extern "C" int __wrap_fclose(FILE *f)
{
    if (guard_open_files != nullptr)
        guard_open_files->erase(f);
    return __real_fclose(f);
}

int fuzz_guarded(void (*fn)(void *), void *arg)
{
    static std::set<FILE *> open_files;
    jmp_buf jump;
    open_files.clear();
    guard_open_files = &open_files;
    guard_jump = &jump;
    int result = -1;
    if (setjmp(jump) == 0) {
        fn(arg);
    } else {
        result = guard_status;
        for (FILE *f : open_files)
            __real_fclose(f);
    }
    guard_jump = nullptr;
    guard_open_files = nullptr;
    return result;
}

void fuzz_fail(const char *what)
{
    fprintf(stderr, "fuzz check failed: %s\n", what);
    fflush(stderr);
    abort();
}

const std::string &fuzz_scratch_dir()
{
    static std::string dir;
    if (dir.empty()) {
        // Below $TMPDIR when set (the fuzz run points it into its build
        // directory, so a run that ends by a crash leaves nothing in /tmp).
        const char *tmp = getenv("TMPDIR");
        std::string tmpl = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/korvadel-fuzz-XXXXXX";
        const char *made = mkdtemp(&tmpl[0]);
        if (made == nullptr)
            fuzz_fail("cannot make a scratch directory");
        dir = made;
        for (const char *sub : {"data/gfx", "data/sounds", "data/music", "data/levels"})
            fs::create_directories(fs::path(dir) / sub);
        if (chdir(dir.c_str()) != 0)
            fuzz_fail("cannot enter the scratch directory");
        // The scratch directory goes when the process ends normally.
        static struct remover {
            ~remover()
            {
                std::error_code ec;
                fs::remove_all(dir, ec);
            }
        } remove_at_exit;
    }
    return dir;
}

void fuzz_write_data_file(const std::string &relative, const void *bytes, size_t size)
{
    fs::path p = fs::path(fuzz_scratch_dir()) / "data" / relative;
    fs::create_directories(p.parent_path());
    FILE *f = __real_fopen(p.c_str(), "wb");
    if (f == nullptr)
        fuzz_fail("cannot write a scratch file");
    if (size > 0 && fwrite(bytes, 1, size, f) != size)
        fuzz_fail("short write of a scratch file");
    __real_fclose(f);
}

bool fuzz_read_data_file(const std::string &relative, std::string *out)
{
    fs::path p = fs::path(fuzz_scratch_dir()) / "data" / relative;
    FILE *f = __real_fopen(p.c_str(), "rb");
    if (f == nullptr)
        return false;
    out->clear();
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out->append(buf, n);
    __real_fclose(f);
    return true;
}
