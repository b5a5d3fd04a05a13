// The committed pictures, sounds and tunes are exactly what the generator
// writes today.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so the bytes come back unaltered. A file that can't be opened yields an
// empty string, not an error.
std::string slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Names are kept relative to root, such as "gfx/logo.png", so sets from two different roots can be
// compared directly. Subfolders are not descended into, and a missing folder adds nothing.
std::set<std::string> files_below(const fs::path &root)
{
    std::set<std::string> out;
    for (const char *sub : {"gfx", "sounds", "music"})
        if (fs::exists(root / sub))
            for (const auto &e : fs::directory_iterator(root / sub))
                if (e.is_regular_file())
                    out.insert(std::string(sub) + "/" + e.path().filename().string());
    return out;
}

// The generator sits in the build directory next to the game.
fs::path generator()
{
    return fs::path(binary_dir()) / "korvadel-assetgen";
}

}  // namespace

TEST(Regenerate, CommittedAssetsEqualTheGeneratorsOutput)
{
    fs::path gen = generator();
    ASSERT_TRUE(fs::exists(gen)) << gen;
    scoped_data_dir scratch;
    fs::path out = fs::path(scratch.root()) / "fresh";
    std::string cmd = "'" + gen.string() + "' '" + out.string() + "'";
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    fs::path shipped = fs::path(source_dir()) / "data";
    std::set<std::string> made = files_below(out), committed = files_below(shipped);
    EXPECT_EQ(made, committed);
    // At least 47 files: without this floor, two empty sets would count as equal.
    EXPECT_GE(made.size(), 29u + 12u + 6u);  // sheets, font, logo, background; effects; tunes
    for (const std::string &f : made) {
        // The set comparison above has already reported this name.
        if (!committed.count(f))
            continue;
        // Comparing inside EXPECT_TRUE keeps raw file contents out of the failure message.
        EXPECT_TRUE(slurp(out / f) == slurp(shipped / f)) << f << " differs from the generator's output";
    }
}

TEST(Regenerate, TwoRunsWriteTheSameBytes)
{
    fs::path gen = generator();
    scoped_data_dir scratch;
    fs::path a = fs::path(scratch.root()) / "a", b = fs::path(scratch.root()) / "b";
    // Each run gets its own folder, so the second can't overwrite the first's files before they
    // are compared.
    ASSERT_EQ(system(("'" + gen.string() + "' '" + a.string() + "'").c_str()), 0);
    ASSERT_EQ(system(("'" + gen.string() + "' '" + b.string() + "'").c_str()), 0);
    for (const std::string &f : files_below(a))
        EXPECT_TRUE(slurp(a / f) == slurp(b / f)) << f;
}
