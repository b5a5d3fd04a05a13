// Scratch data directories for tests; see test_dirs.h.
#include "support/test_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

#ifdef KORVADEL_DEFAULT_SOURCE_DIR
namespace {
// Every test runs with SDL's dummy drivers and knows the repository and
// build directories, before any test changes the working directory.
struct test_environment {
    // Gives each test a throwaway directory tree and the paths of the repository and build trees.
    // A static object fills in missing environment variables before main, a scoped_data_dir moves
    // the process into its own temporary directory, and the file helpers resolve names below data/
    // there. The working directory is process-wide, so nested objects have to end in reverse
    // order.
    test_environment()
    {
        // A last argument of 0 keeps values already in the environment, so a caller can override
        // them.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("KORVADEL_SOURCE_DIR", KORVADEL_DEFAULT_SOURCE_DIR, 0);
        setenv("KORVADEL_BINARY_DIR", KORVADEL_DEFAULT_BINARY_DIR, 0);
    }
} environment_set;
}  // namespace
#endif

std::string source_dir()
{
    // Without the variable, the result follows the working directory and changes once a
    // scoped_data_dir is alive.
    const char *s = getenv("KORVADEL_SOURCE_DIR");
    return s != nullptr ? s : fs::current_path().string();
}

std::string binary_dir()
{
    const char *s = getenv("KORVADEL_BINARY_DIR");
    return s != nullptr ? s : (fs::path(source_dir()) / "build").string();
}

scoped_data_dir::scoped_data_dir()
{
    old_cwd_ = fs::current_path().string();
    // mkdtemp overwrites the X characters in place, so this must be a writable array.
    char tmpl[] = "/tmp/korvadel-test-XXXXXX";
    char *made = mkdtemp(tmpl);
    root_ = made != nullptr ? made : "/tmp/korvadel-test-fallback";
    for (const char *sub : {"data/gfx", "data/sounds", "data/music", "data/levels"})
        fs::create_directories(fs::path(root_) / sub);
    fs::current_path(root_);
}

scoped_data_dir::~scoped_data_dir()
{
    // The error_code overloads don't throw; an exception leaving a destructor would end the
    // process.
    std::error_code ec;
    fs::current_path(old_cwd_, ec);
    // Restores owner access on the root in case a test took it away, since removal needs it.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
}

std::string scoped_data_dir::data_path(const std::string &relative) const
{
    return (fs::path(root_) / "data" / relative).string();
}

void scoped_data_dir::write(const std::string &relative, const std::string &content) const
{
    fs::path p = data_path(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
}

std::string scoped_data_dir::read(const std::string &relative) const
{
    std::ifstream in(data_path(relative), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool scoped_data_dir::exists(const std::string &relative) const
{
    return fs::exists(data_path(relative));
}

void scoped_data_dir::copy_shipped(const std::string &relative) const
{
    fs::path from = fs::path(source_dir()) / "data" / relative;
    fs::path to = data_path(relative);
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}
