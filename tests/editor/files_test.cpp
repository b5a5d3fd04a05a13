// Level files and mappack folders: bounded reads, the next free level
// number, mappack names, and saving over a file atomically.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "level_files.h"
#include "support/test_dirs.h"

TEST(EditorFiles, TheNextFreeLevelIsTheFirstGap)
{
    scoped_data_dir d;
    std::string pack = d.data_path("levels/pack");
    // A folder that does not exist counts as empty, so numbering begins at 1.
    EXPECT_EQ(next_free_level(pack), 1) << "no folder yet";
    d.write("levels/pack/level1.lev", "x");
    d.write("levels/pack/level2.lev", "x");
    d.write("levels/pack/level4.lev", "x");
    d.write("levels/pack/level03.lev", "x");
    d.write("levels/pack/level3.lev.tmp", "x");
    // The zero-padded name and the one ending in ".tmp" are not levels, so 3 is still free
    // although both files carry that number.
    EXPECT_EQ(list_levels(pack), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(next_free_level(pack), 3);
    d.write("levels/pack/level3.lev", "x");
    // With 1 to 4 taken there is no gap left and the number after the last is given.
    EXPECT_EQ(next_free_level(pack), 5);
    EXPECT_EQ(level_path(pack, 5), pack + "/level5.lev");
    EXPECT_EQ(level_number_of_path(pack + "/level12.lev"), 12);
    // Levels count from 1, so 0 can stand for a path that names no level.
    EXPECT_EQ(level_number_of_path("level0.lev"), 0);
    EXPECT_EQ(level_number_of_path("levelx.lev"), 0);
}

TEST(EditorFiles, MappacksAreListedAndCreatedByTheMenusRules)
{
    scoped_data_dir d;
    std::string levels = d.data_path("levels");
    d.write("levels/b-two/level1.lev", "x");
    d.write("levels/B-one/level1.lev", "x");
    d.write("levels/.hidden/level1.lev", "x");
    d.write("levels/notapack.lev", "x");
    // The capital sorts before the small letter, as in byte order. The folder with a leading dot
    // and the plain file are left out.
    EXPECT_EQ(list_mappacks(levels), (std::vector<std::string>{"B-one", "b-two"}));
    std::string error;
    EXPECT_TRUE(create_mappack(levels, "5-new_pack.v2", &error)) << error;
    EXPECT_TRUE(dir_exists(levels + "/5-new_pack.v2"));
    EXPECT_FALSE(create_mappack(levels, "5-new_pack.v2", &error)) << "exists already";
    // Refused are an empty name, a leading dot, a slash, a space and bytes outside ASCII. Creating
    // has to refuse them as well, so a caller that skips the name check still makes no such
    // folder.
    for (const char *bad : {"", ".dot", "a/b", "has space", "x\xc3\xa4"}) {
        EXPECT_FALSE(mappack_name_ok(bad)) << bad;
        EXPECT_FALSE(create_mappack(levels, bad, &error)) << bad;
    }
    // 100 characters is the longest name allowed.
    EXPECT_FALSE(mappack_name_ok(std::string(101, 'a')));
    EXPECT_TRUE(mappack_name_ok(std::string(100, 'a')));
}

TEST(EditorFiles, ReadsAreBoundedAndWritesReplaceTheWholeFile)
{
    scoped_data_dir d;
    std::string path = d.data_path("levels/p/level1.lev");
    d.write("levels/p/level1.lev", std::string(5000, 'a'));
    std::string bytes, error;
    // The limit is inclusive: 5000 bytes fail at 4999 and are read whole at 5000, never cut short.
    EXPECT_FALSE(read_file_bounded(path, 4999, &bytes, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_TRUE(read_file_bounded(path, 5000, &bytes, &error)) << error;
    EXPECT_EQ(bytes.size(), 5000u);
    EXPECT_FALSE(read_file_bounded(d.data_path("levels/p"), 100, &bytes, &error)) << "a folder";
    EXPECT_FALSE(read_file_bounded(d.data_path("levels/p/none.lev"), 100, &bytes, &error));
    // A FIFO nobody writes to is refused at once (an open for reading would
    // wait for a writer), as is a device.
    ASSERT_EQ(mkfifo(d.data_path("levels/p/level2.lev").c_str(), 0644), 0);
    EXPECT_FALSE(read_file_bounded(d.data_path("levels/p/level2.lev"), 100, &bytes, &error));
    EXPECT_NE(error.find("is not a plain file"), std::string::npos) << error;
    EXPECT_FALSE(read_file_bounded("/dev/zero", 100, &bytes, &error));
    EXPECT_NE(error.find("is not a plain file"), std::string::npos) << error;

    ASSERT_TRUE(write_file_atomic(path, "short\n", &error)) << error;
    EXPECT_EQ(d.read("levels/p/level1.lev"), "short\n");
    // No temporary file may stay behind beside the level once the write has succeeded.
    EXPECT_FALSE(file_exists(path + ".tmp"));
    // A folder that cannot be written: the old file stays as it was.
    chmod(d.data_path("levels/p").c_str(), 0555);
    // Root may write in spite of the mode 0555, so the refusal is tested only where the folder
    // really is closed to this user.
    if (access(d.data_path("levels/p").c_str(), W_OK) != 0) {
        EXPECT_FALSE(write_file_atomic(path, "new\n", &error));
        EXPECT_EQ(d.read("levels/p/level1.lev"), "short\n");
    }
    // Files can be removed only from a writable folder, so the mode is put back before the test
    // directory goes.
    chmod(d.data_path("levels/p").c_str(), 0755);
}
