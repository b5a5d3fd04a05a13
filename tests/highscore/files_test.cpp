// Highscore files: exact paths, 1088-byte images, creation of missing
// files, short files, unterminated names and saves that never truncate.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/configfile.h"
#include "engine/highscore.h"
#include "engine/mappack.h"
#include "support/test_dirs.h"

namespace {

// One 68-byte record as the file holds it: name bytes, zeros, then the
// score in little-endian order.
std::string record(const std::string &name, int score)
{
    std::string r(68, '\0');
    memcpy(&r[0], name.data(), name.size() < 64 ? name.size() : 64);
    unsigned int s = (unsigned int)score;
    for (int i = 0; i < 4; i++)
        r[64 + i] = (char)((s >> (8 * i)) & 0xff);
    return r;
}

std::string empty_image()
{
    std::string img;
    for (int i = 0; i < 16; i++)
        img += record("-", -1);
    return img;
}

// A scratch data directory with one mappack "pack" of one level, and the
// catalogue built from it (the pack is id 0).
class HighscoreFiles : public testing::Test {
protected:
    void SetUp() override
    {
        configfile_set_switches(0, 0, 0, 0);
        dir.write("levels/pack/level1.lev", "diamonds 1\nlevel 1\n#####\n#EEX#\n#EE #\n#####\n");
        load_mappacks_list();
        ASSERT_GE(getMappackEntries(), 1);
        ASSERT_STREQ(getMappackName(0), "pack");
    }
    void TearDown() override { configfile_set_switches(0, 0, 0, 0); }
    scoped_data_dir dir;
};

}  // namespace

TEST_F(HighscoreFiles, MissingLevelFileIsCreatedEmpty)
{
    highscore_addentry("stale", 5);
    highscore_load_map_highscore(0, 1, 4);
    ASSERT_TRUE(dir.exists("levels/pack/level1_4.his"));
    EXPECT_EQ(dir.read("levels/pack/level1_4.his"), empty_image());
    EXPECT_EQ(highscore_get_no1_score_of_map(), 0);
    EXPECT_STREQ(highscore_get_no1_playername_of_map(), "-");
    EXPECT_FALSE(dir.exists("levels/pack/level1_4.his.tmp"));
}

TEST_F(HighscoreFiles, MissingMappackFileIsCreatedEmpty)
{
    highscore_load_mappack_highscore(0, 2);
    EXPECT_EQ(dir.read("levels/pack/highscore2.his"), empty_image());
    EXPECT_EQ(highscore_get_mappack_player_score(0), 0);
}

TEST_F(HighscoreFiles, ByteExactAfterSixteenEntriesAndALowerOneThenReload)
{
    highscore_load_map_highscore(0, 1, 0);
    for (int s = 100; s >= 85; s--)
        highscore_addentry(("p" + std::to_string(s)).c_str(), s);
    highscore_addentry("low", 10);
    highscore_save_maphighscore(0, 1, 0);

    std::string want;
    for (int s = 100; s >= 86; s--)
        want += record("p" + std::to_string(s), s);
    want += record("low", 10);
    EXPECT_EQ(dir.read("levels/pack/level1_0.his"), want);

    initMapHighscore();
    highscore_load_map_highscore(0, 1, 0);
    EXPECT_EQ(highscore_get_map_player_score(0), 100);
    EXPECT_STREQ(highscore_get_map_player_name(14), "p86");
    EXPECT_STREQ(highscore_get_map_player_name(15), "low");
    EXPECT_EQ(highscore_get_map_player_score(15), 10);
}

// A file already holding a score, then the same score entered again: the
// earlier record stays above the later one, in the table and in the file
// written; a further tie after reloading goes below both.
TEST_F(HighscoreFiles, EqualScoreWrittenBelowTheEarlierOne)
{
    struct kind {
        const char *path;
        void (*load)();
        int (*add)(const char *, int);
        void (*save)();
        const highscore_entry *records;
    } kinds[] = {
        {"levels/pack/level1_3.his", [] { highscore_load_map_highscore(0, 1, 3); }, highscore_addentry,
         [] { highscore_save_maphighscore(0, 1, 3); }, maphighscores},
        {"levels/pack/highscore3.his", [] { highscore_load_mappack_highscore(0, 3); }, highscore_mappack_addentry,
         [] { highscore_save_mappack_highscore(0, 3); }, mappackhighscores},
    };
    using records = std::vector<std::pair<std::string, int>>;
    // The image of a table that starts with these records.
    auto image = [](const records &start) {
        std::string img;
        for (const auto &r : start)
            img += record(r.first, r.second);
        while (img.size() < 1088)
            img += record("-", -1);
        return img;
    };
    // Each step loads the file, enters one score and saves.
    struct step {
        const char *name;
        int score;
        records after;
    } steps[] = {
        {"Bob", 5, {{"Ann", 5}, {"Bob", 5}, {"Cyd", 2}}},
        {"Dee", 2, {{"Ann", 5}, {"Bob", 5}, {"Cyd", 2}, {"Dee", 2}}},
    };
    for (const kind &k : kinds) {
        SCOPED_TRACE(k.path);
        dir.write(k.path, image({{"Ann", 5}, {"Cyd", 2}}));
        for (const step &st : steps) {
            SCOPED_TRACE(st.name);
            k.load();
            k.add(st.name, st.score);
            for (size_t i = 0; i < st.after.size(); i++) {
                EXPECT_EQ(k.records[i].name, st.after[i].first) << i;
                EXPECT_EQ(k.records[i].score, st.after[i].second) << i;
            }
            k.save();
            EXPECT_EQ(dir.read(k.path), image(st.after));
        }
    }
}

TEST_F(HighscoreFiles, NegativeScoreWrittenLittleEndian)
{
    initMapPackHighscore();
    highscore_mappack_addentry("big", 0x01020304);
    highscore_mappack_addentry("neg", -2);  // below the empty records: last
    highscore_save_mappack_highscore(0, 3);
    std::string img = dir.read("levels/pack/highscore3.his");
    ASSERT_EQ(img.size(), 1088u);
    EXPECT_EQ(img.substr(0, 68), record("big", 0x01020304));
    EXPECT_EQ(img.substr(68 * 15, 68), record("neg", -2));
}

TEST_F(HighscoreFiles, OneRecordFileChangesOnlyRecordZero)
{
    dir.write("levels/pack/level1_1.his", record("solo", 42));
    initMapHighscore();
    highscore_addentry("keep", 7);  // record 0 before the load
    highscore_addentry("also", 3);  // record 1
    testing::internal::CaptureStdout();
    highscore_load_map_highscore(0, 1, 1);
    std::string quiet = testing::internal::GetCapturedStdout();
    EXPECT_EQ(quiet, "");  // a level table reports a short file only in debug
    EXPECT_STREQ(highscore_get_map_player_name(0), "solo");
    EXPECT_EQ(highscore_get_map_player_score(0), 42);
    EXPECT_STREQ(highscore_get_map_player_name(1), "also");
    EXPECT_EQ(highscore_get_map_player_score(1), 3);
    EXPECT_STREQ(highscore_get_map_player_name(2), "-");
    // The short file is left as it is.
    EXPECT_EQ(dir.read("levels/pack/level1_1.his").size(), 68u);

    configfile_set_switches(1, 0, 0, 0);
    testing::internal::CaptureStdout();
    highscore_load_map_highscore(0, 1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Premature end of file.");
}

TEST_F(HighscoreFiles, ShortMappackFileReportedAlways)
{
    dir.write("levels/pack/highscore4.his", record("solo", 42) + std::string(30, 'x'));
    initMapPackHighscore();
    highscore_mappack_addentry("old", 9);
    highscore_mappack_addentry("old2", 8);
    testing::internal::CaptureStdout();
    highscore_load_mappack_highscore(0, 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Premature end of file.");
    EXPECT_STREQ(highscore_get_mappack_player_name(0), "solo");
    // The incomplete second record does not reach the table.
    EXPECT_STREQ(highscore_get_mappack_player_name(1), "old2");
    EXPECT_EQ(highscore_get_mappack_player_score(1), 8);
}

TEST_F(HighscoreFiles, UnterminatedNameIsCutWithinItsSixtyFourBytes)
{
    std::string img;
    std::string r(68, 'A');  // 64 name bytes without a terminator
    r[64] = 5;
    r[65] = r[66] = r[67] = 0;
    img += r;
    for (int i = 1; i < 16; i++)
        img += record("-", -1);
    dir.write("levels/pack/level1_2.his", img);
    highscore_load_map_highscore(0, 1, 2);
    EXPECT_EQ(std::string(highscore_get_no1_playername_of_map()), std::string(63, 'A'));
    EXPECT_EQ(highscore_get_no1_score_of_map(), 5);
    EXPECT_STREQ(highscore_get_map_player_name(1), "-");

    // Written back, the name is terminated and the format unchanged.
    highscore_save_maphighscore(0, 1, 2);
    std::string back = dir.read("levels/pack/level1_2.his");
    ASSERT_EQ(back.size(), 1088u);
    EXPECT_EQ(back.substr(0, 68), record(std::string(63, 'A'), 5));
}

TEST_F(HighscoreFiles, DebugMessagesOfMissingFiles)
{
    configfile_set_switches(1, 0, 0, 0);
    testing::internal::CaptureStdout();
    highscore_load_map_highscore(0, 1, 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot open file level1.his\nInit..\n");
    testing::internal::CaptureStdout();
    highscore_load_mappack_highscore(0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot open file highscore.his\nInit..\n");
    // Present files load silently.
    testing::internal::CaptureStdout();
    highscore_load_map_highscore(0, 1, 3);
    highscore_load_mappack_highscore(0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(HighscoreFiles, FailedSaveLeavesTheOldFileWhole)
{
    initMapHighscore();
    highscore_addentry("first", 1);
    highscore_save_maphighscore(0, 1, 4);
    std::string before = dir.read("levels/pack/level1_4.his");
    ASSERT_EQ(before.size(), 1088u);

    // Something in the way of the temporary file makes the save fail.
    std::filesystem::create_directory(dir.data_path("levels/pack/level1_4.his.tmp"));
    highscore_addentry("second", 2);
    configfile_set_switches(1, 0, 0, 0);
    testing::internal::CaptureStdout();
    highscore_save_maphighscore(0, 1, 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot open file levels/pack/level1_4.his\n");
    EXPECT_EQ(dir.read("levels/pack/level1_4.his"), before);
}

TEST_F(HighscoreFiles, SaveWithoutMappackDirectoryWritesNothing)
{
    dir.write("levels/gone/level1.lev", "x");
    load_mappacks_list();
    ASSERT_STREQ(getMappackName(0), "gone");
    std::filesystem::remove_all(dir.data_path("levels/gone"));
    initMapHighscore();
    highscore_save_maphighscore(0, 1, 0);
    EXPECT_FALSE(dir.exists("levels/gone"));
    EXPECT_STREQ(highscore_get_no1_playername_of_map(), "-");  // the table stays in memory
}

// The longest name the catalogue holds still fits the path buffer (the
// refusal of longer ones is shown with the path builders).
TEST_F(HighscoreFiles, LongestCatalogueNameStillGetsItsFiles)
{
    std::string longname(MAPPACK_NAME_MAX, 'q');
    dir.write("levels/" + longname + "/level1.lev", "x");
    load_mappacks_list();
    int id = -1;
    for (int i = 0; i < getMappackEntries(); i++)
        if (std::string(getMappackName(i)) == longname)
            id = i;
    ASSERT_GE(id, 0);
    highscore_load_map_highscore(id, 2147483647, 4);
    highscore_load_mappack_highscore(id, 4);
    EXPECT_EQ(dir.read("levels/" + longname + "/level2147483647_4.his"), empty_image());
    EXPECT_EQ(dir.read("levels/" + longname + "/highscore4.his"), empty_image());
}
