// The mappack catalogue: byte-wise order, level counts without gaps, plain
// files, a missing folder and the debug lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/configfile.h"
#include "engine/mappack.h"
#include "support/test_dirs.h"

namespace {

// Writes mappack folders below a data directory of its own, lets load_mappacks_list build the
// catalogue and reads it back through the getters by index. The list is a snapshot: after a change
// on disk it has to be loaded again, and the indices may shift.
class MappackTest : public testing::Test {
protected:
    scoped_data_dir dir;
    void SetUp() override { configfile_set_switches(0, 0, 0, 0); }
    // One character is enough as content, because the catalogue counts files by name and does not
    // read them as maps.
    void level(const std::string &pack, int n) { dir.write("levels/" + pack + "/level" + std::to_string(n) + ".lev", "x"); }
};

TEST_F(MappackTest, SortedWithLevelCounts)
{
    level("beta", 1);
    level("beta", 2);
    level("beta", 4); // a gap at 3: level 4 is never reached
    // "Alpha" and "alpha" are two packs, so this needs a file system that tells case apart.
    level("Alpha", 1);
    std::filesystem::create_directories(dir.data_path("levels/alpha"));
    level("alpha", 2); // no level 1
    dir.write("levels/notes.txt", "a plain file");
    load_mappacks_list();
    ASSERT_EQ(getMappackEntries(), 4);
    // Byte order puts capitals before small letters. A plain file is listed like a folder, with 0
    // levels.
    const char *names[] = {"Alpha", "alpha", "beta", "notes.txt"};
    const int counts[] = {1, 0, 2, 0};
    for (int i = 0; i < 4; i++) {
        EXPECT_STREQ(getMappackName(i), names[i]);
        EXPECT_STREQ(getMappack_List()[i], names[i]);
        EXPECT_EQ(getMappacklevelsnum(i), counts[i]);
    }
    // An index just past the end or below 0 gives a null pointer, so a caller must test the name
    // before using it.
    EXPECT_EQ(getMappackName(4), nullptr);
    EXPECT_EQ(getMappackName(-1), nullptr);

    // Rebuilt from scratch: a vanished level 1 gives 0, a new pack shows up.
    std::filesystem::remove(dir.data_path("levels/Alpha/level1.lev"));
    level("0first", 1);
    load_mappacks_list();
    ASSERT_EQ(getMappackEntries(), 5);
    EXPECT_STREQ(getMappackName(0), "0first");
    // "0first" sorts before the capitals and pushes "Alpha" from index 0 to 1.
    EXPECT_EQ(getMappacklevelsnum(1), 0);
}

TEST_F(MappackTest, EmptyAndMissingFolder)
{
    configfile_set_switches(1, 0, 0, 0);
    testing::internal::CaptureStdout();
    load_mappacks_list();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0 MAPPACKS FOUND\n");
    EXPECT_EQ(getMappackEntries(), 0);

    std::filesystem::remove_all(dir.data_path("levels"));
    level("x", 1);
    std::filesystem::remove_all(dir.data_path("levels"));
    testing::internal::CaptureStdout();
    // A folder that does not exist is treated like an empty one: same line, no entries, no abort.
    load_mappacks_list();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0 MAPPACKS FOUND\n");
    EXPECT_EQ(getMappackEntries(), 0);
}

TEST_F(MappackTest, DebugLines)
{
    level("one", 1);
    level("one", 2);
    dir.write("levels/flat", "");
    configfile_set_switches(1, 0, 0, 0);
    testing::internal::CaptureStdout();
    load_mappacks_list();
    // The names come first in sorted order, then for each pack its level files followed by their
    // count. "flat" has none, so its count follows at once.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "2 MAPPACKS FOUND\nflat\none\nFOUND 0 LEVELS\n"
              "MAPPACK LEVEL FOUND levels/one/level1.lev\nMAPPACK LEVEL FOUND levels/one/level2.lev\n"
              "FOUND 2 LEVELS\n");
}

TEST_F(MappackTest, OverlongNamesAreLeftOut)
{
    // 101 characters is one too many, 100 still fits. The long name is reported and dropped
    // without taking up an index.
    level(std::string(101, 'n'), 1);
    level(std::string(100, 'k'), 1);
    testing::internal::CaptureStderr();
    load_mappacks_list();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(getMappackEntries(), 1);
    EXPECT_EQ(std::string(getMappackName(0)), std::string(100, 'k'));
    EXPECT_EQ(getMappacklevelsnum(0), 1);
    EXPECT_EQ(err, "Mappack name too long, left out: " + std::string(101, 'n') + "\n");
}

} // namespace

namespace {

TEST_F(MappackTest, AThousandMappacksAtMost)
{
    // Starting at 10000 gives every name five digits, so byte order and number order agree.
    for (int i = 0; i < 1001; i++)
        std::filesystem::create_directories(dir.data_path("levels/p" + std::to_string(10000 + i)));
    level("p10500", 1);
    testing::internal::CaptureStderr();
    load_mappacks_list();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "More than 1000 mappacks, the rest is left out.\n");
    ASSERT_EQ(getMappackEntries(), 1000);
    // Strictly rising names prove both the order and the absence of duplicates, whichever folder
    // was left out.
    for (int i = 1; i < 1000; i++)
        ASSERT_LT(std::string(getMappackName(i - 1)), std::string(getMappackName(i)));
}

} // namespace
