// Where the game reads and writes: the choice of directories, the user's
// files winning over the installed ones, saves made below the user's
// directory, and the catalogue of installed and user mappacks together.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

#include "engine/configfile.h"
#include "engine/highscore.h"
#include "engine/mappack.h"
#include "engine/paths.h"
#include "engine/player.h"
#include "engine/utils.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

// One row for paths_choose alone: cwd_data to home are the facts it is given, data_dir to no_home
// the answer expected. Rows are filled by position, so a new field needs its value at the same
// place in each row.
struct choice_case {
    const char *what;
    bool cwd_data;
    const char *installed;
    const char *xdg;
    const char *home;
    const char *data_dir;
    const char *user_dir;
    bool no_home;
};

TEST(PathsChoice, Table)
{
    // An empty user_dir has two meanings, told apart by no_home: false means saves go into
    // data_dir as well, true means there is nowhere to save. XDG_DATA_HOME gets only /korvadel
    // appended, so /x/data gives /x/data/korvadel, while a home of /h gives
    // /h/.local/share/korvadel.
    const choice_case cases[] = {
        {"working copy, nothing installed", true, "", "", "/h", "data", "", false},
        {"working copy wins over the installed data", true, "/usr/share/korvadel", "/x", "/h", "data", "", false},
        {"nothing at all: data as always", false, "", "/x", "/h", "data", "", false},
        {"installed, no XDG_DATA_HOME", false, "/opt/k/share/korvadel", "", "/h", "/opt/k/share/korvadel",
         "/h/.local/share/korvadel", false},
        {"installed, XDG_DATA_HOME set", false, "/usr/share/korvadel", "/x/data", "/h", "/usr/share/korvadel",
         "/x/data/korvadel", false},
        {"installed, relative XDG_DATA_HOME is ignored", false, "/usr/share/korvadel", "rel", "/h",
         "/usr/share/korvadel", "/h/.local/share/korvadel", false},
        {"installed, XDG_DATA_HOME without a home", false, "/usr/share/korvadel", "/x", "", "/usr/share/korvadel",
         "/x/korvadel", false},
        {"installed, no home at all", false, "/usr/share/korvadel", "", "", "/usr/share/korvadel", "", true},
    };
    for (const choice_case &c : cases) {
        SCOPED_TRACE(c.what);
        // The facts are filled in by hand instead of probed, so the directories named in the table
        // need not exist.
        paths_facts f;
        f.cwd_data = c.cwd_data;
        f.installed = c.installed;
        f.xdg_data_home = c.xdg;
        f.home = c.home;
        paths_choice got = paths_choose(f);
        EXPECT_EQ(got.data_dir, c.data_dir);
        EXPECT_EQ(got.user_dir, c.user_dir);
        EXPECT_EQ(got.no_home, c.no_home);
    }
}

// A scratch machine: an installed prefix and a few working directories.
class PathsOnDisk : public testing::Test {
protected:
    std::string root;
    std::string old_cwd;
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/korvadel-paths-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        // The working directory belongs to the whole process and several cases change it, so it is
        // kept here for TearDown to restore.
        old_cwd = fs::current_path().string();
        configfile_set_switches(0, 0, 0, 0);
    }
    void TearDown() override
    {
        // The choice made by paths_set outlives a test case and points into the scratch tree, so
        // it is dropped before that tree goes.
        paths_reset();
        fs::current_path(old_cwd);
        // Entries can not be removed from a directory without write permission, and ProbeTable
        // makes one with mode 0555, so the owner's rights are added back before remove_all.
        std::error_code ec;
        for (auto &e : fs::recursive_directory_iterator(root, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    // Takes a path below root and returns the full one. A directory that already exists is fine,
    // which ProbeTable relies on when it calls this again for each installed row.
    std::string make(const std::string &relative)
    {
        fs::create_directories(root + "/" + relative);
        return root + "/" + relative;
    }
    // Unlike make, this takes a full path. The stream is a temporary, closed at the end of the
    // statement, so the text is on disk before the game's code looks for it.
    void write(const std::string &path, const std::string &text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that can not be opened reads as an empty string, so a missing file shows up as a
    // failed comparison.
    static std::string read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // An installed game in inst (below root/prefix) with its saves going to
    // user, below an empty home root/home.
    std::string inst, user;
    // Only inst is created; user is just named, so a case can check that reading or listing leaves
    // it missing. The choice is set directly, without a probe, so HOME plays no part.
    void installed_game()
    {
        inst = make("prefix/share/korvadel");
        user = root + "/home/.local/share/korvadel";
        paths_choice c;
        c.data_dir = inst;
        c.user_dir = user;
        paths_set(c);
    }
};

struct probe_case {
    const char *what;
    const char *cwd;  // below root; "work-rw" and "work-ro" hold data/
    bool installed;   // whether prefix/share/korvadel exists
    const char *xdg;  // nullptr: unset
    const char *data_dir;
    const char *user_dir;  // "" or below root
};

// The real probe on real directories: the binary's prefix found from its
// path, a working copy found whether or not its data/ can be written.
TEST_F(PathsOnDisk, ProbeTable)
{
    make("work-rw/data");
    make("work-ro/data");
    make("elsewhere");
    // Without write permission this still has to count as a working copy; a probe that asked for a
    // writable data/ would go on to the installed directory instead.
    chmod((root + "/work-ro/data").c_str(), 0555);
    // No such binary is made: only the path matters, from which prefix/share/korvadel is found
    // beside prefix/bin.
    const std::string exe = root + "/prefix/bin/korvadel";
    const probe_case cases[] = {
        {"writable working copy", "work-rw", true, nullptr, "data", ""},
        {"read-only working copy still saves there (and fails loudly)", "work-ro", true, nullptr, "data", ""},
        {"unrelated directory, installed", "elsewhere", true, nullptr, "@prefix/share/korvadel",
         "@home/.local/share/korvadel"},
        {"unrelated directory, installed, XDG_DATA_HOME", "elsewhere", true, "@xdg", "@prefix/share/korvadel",
         "@xdg/korvadel"},
        {"unrelated directory, nothing installed", "elsewhere", false, "@xdg", "data", ""},
    };
    // The scratch root is known only at run time, so the table marks paths below it with '@':
    // "@xdg/korvadel" becomes root/xdg/korvadel, while "data" stays relative to the working
    // directory.
    auto expand = [&](const char *s) {
        std::string t = s;
        return t.size() > 0 && t[0] == '@' ? root + "/" + t.substr(1) : t;
    };
    // Copied into a string at once, because the setenv calls below may invalidate the pointer
    // getenv returned.
    const char *old_home = getenv("HOME");
    const std::string saved_home = old_home ? old_home : "";
    for (const probe_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Each row sets up its own installed state, so the rows do not depend on what the one
        // before left behind.
        if (c.installed)
            make("prefix/share/korvadel");
        else
            fs::remove_all(root + "/prefix/share", ec);
        fs::current_path(root + "/" + c.cwd);
        setenv("HOME", (root + "/home").c_str(), 1);
        // An unset variable has to be removed explicitly, or the value from the previous row or
        // from the tester's own environment would decide the result.
        if (c.xdg)
            setenv("XDG_DATA_HOME", expand(c.xdg).c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // The probe looks at the working directory and the environment, so it comes after both are
        // set.
        paths_choice got = paths_choose(paths_probe(exe));
        EXPECT_EQ(got.data_dir, expand(c.data_dir));
        EXPECT_EQ(got.user_dir, expand(c.user_dir));
    }
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(PathsOnDisk, WorkingCopyReadsAndWritesDataAsAlways)
{
    make("work/data");
    fs::current_path(root + "/work");
    paths_choice c;
    c.data_dir = "data";
    // user_dir is left empty, so reading and writing share data/. None of the files asked for
    // below exist, yet their names still come back under data/.
    paths_set(c);
    EXPECT_STREQ(utils_fullname("korvadel.cfg"), "data/korvadel.cfg");
    EXPECT_STREQ(utils_write_name("korvadel.cfg"), "data/korvadel.cfg");
    EXPECT_STREQ(utils_fullname("levels/x/level1_0.his"), "data/levels/x/level1_0.his");
    // A save into a mappack that is not there makes no directory.
    EXPECT_STREQ(utils_write_name("levels/x/level1_0.his"), "data/levels/x/level1_0.his");
    EXPECT_FALSE(fs::exists(root + "/work/data/levels"));
}

TEST_F(PathsOnDisk, UserFilesWinAndSavesGoHome)
{
    installed_game();
    write(inst + "/levels/pack/level1.lev", "installed");
    write(inst + "/korvadel.cfg", "installed");

    // The order of the steps matters from here on: the lookup is tried while the user has no
    // files, then a save makes the directories, and only then do the user's own copies appear and
    // win.
    EXPECT_EQ(std::string(utils_fullname("korvadel.cfg")), inst + "/korvadel.cfg");
    EXPECT_FALSE(fs::exists(user)) << "reading makes nothing";

    // The first save makes the directories, below the home only.
    const std::string w = utils_write_name("levels/pack/level1_2.his");
    EXPECT_EQ(w, user + "/levels/pack/level1_2.his");
    EXPECT_TRUE(fs::is_directory(user + "/levels/pack"));
    EXPECT_FALSE(fs::exists(inst + "/levels/pack/level1_2.his"));

    write(user + "/korvadel.cfg", "mine");
    write(user + "/levels/pack/level1.lev", "mine");
    EXPECT_EQ(std::string(utils_fullname("korvadel.cfg")), user + "/korvadel.cfg");
    EXPECT_EQ(read(utils_fullname("levels/pack/level1.lev")), "mine");
    // A directory of the user's never hides the installed one of that name;
    // listings take both (the catalogue below).
    EXPECT_EQ(std::string(utils_fullname("levels/pack")), inst + "/levels/pack");
    EXPECT_EQ(read(inst + "/korvadel.cfg"), "installed");
}

TEST_F(PathsOnDisk, SaveDirectoryThatCannotBeMadeIsReportedOnce)
{
    // A plain file in the way stops mkdir for every user, root included, which a permission bit
    // would not.
    write(root + "/blocker", "a file where a directory should be");
    paths_choice c;
    c.data_dir = make("prefix/share/korvadel");
    c.user_dir = root + "/blocker/korvadel";
    paths_set(c);
    testing::internal::CaptureStderr();
    const std::string w = utils_write_name("levels/pack/level1_0.his");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(w, root + "/blocker/korvadel/levels/pack/level1_0.his");
    // Comparing the whole output proves there is a single message, although korvadel, levels and
    // pack all lie below the blocker. It names the path that is in the way, not the directory that
    // was wanted.
    EXPECT_EQ(err, "Can not create directory " + root + "/blocker: Not a directory\n");
    // The caller's write then fails instead of landing anywhere else.
    EXPECT_NE(utils_write_file_atomic(w.c_str(), "x", 1), 0);
}

TEST_F(PathsOnDisk, NoHomeRefusesEverySave)
{
    // user_dir is empty as in a working copy; only no_home keeps the save from landing in
    // data_dir.
    paths_choice c;
    c.data_dir = make("prefix/share/korvadel");
    c.no_home = true;
    paths_set(c);
    testing::internal::CaptureStderr();
    const std::string w = utils_write_name("korvadel.cfg");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can not save korvadel.cfg: no home directory to save in\n");
    // The name returned is not pinned down, only that writing to it fails. The directory must be
    // empty afterwards too, so no temporary file may stay behind.
    EXPECT_NE(utils_write_file_atomic(w.c_str(), "x", 1), 0);
    EXPECT_TRUE(fs::is_empty(c.data_dir));
}

// Every writer of an installed game saves below the home, in the same
// layout, and reads its own file back from there.
TEST_F(PathsOnDisk, InstalledGameSavesSettingsAndHighscoresHome)
{
    installed_game();
    write(inst + "/levels/pack/level1.lev", "x");
    write(inst + "/korvadel.cfg", "name_player1=INST\n");
    // The highscore calls below name a mappack by its index in this list, so it is loaded first
    // and index 0 is checked to be "pack".
    load_mappacks_list();
    ASSERT_STREQ(getMappackName(0), "pack");

    configfile_load();
    EXPECT_STREQ(player_get_name(0), "INST");
    player_set_name(0, "MINE");
    configfile_save();
    // The expected line is 18 characters long: 13 for "name_player1=", 4 for the name and the
    // newline. Whatever settings follow it are not compared.
    EXPECT_EQ(read(user + "/korvadel.cfg").substr(0, 18), "name_player1=MINE\n");
    EXPECT_EQ(read(inst + "/korvadel.cfg"), "name_player1=INST\n");
    // The installed file still says INST, so reading the wrong one would bring that name back.
    configfile_load();
    EXPECT_STREQ(player_get_name(0), "MINE");

    initMapHighscore();
    highscore_addentry("ANN", 7);
    highscore_save_maphighscore(0, 1, 2);
    EXPECT_EQ(fs::file_size(user + "/levels/pack/level1_2.his"), 1088u);
    highscore_load_mappack_highscore(0, 3);  // a missing table is made, at home
    EXPECT_EQ(fs::file_size(user + "/levels/pack/highscore3.his"), 1088u);
    // The table in memory is cleared first, so the 7 can only come from the saved file.
    initMapHighscore();
    highscore_load_map_highscore(0, 1, 2);
    EXPECT_EQ(highscore_get_no1_score_of_map(), 7);

    // The whole installed tree is compared, so a stray file anywhere in it fails the case. It is
    // sorted because directory iteration has no fixed order.
    std::vector<std::string> installed;
    for (auto &e : fs::recursive_directory_iterator(inst))
        installed.push_back(e.path().string());
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(installed, (std::vector<std::string>{inst + "/korvadel.cfg", inst + "/levels", inst + "/levels/pack",
                                                   inst + "/levels/pack/level1.lev"}));
}

// Installed packs and the user's own in one sorted catalogue, each name
// once; a user's level adds to an installed pack of the same name.
TEST_F(PathsOnDisk, CatalogueMergesInstalledAndUserMappacks)
{
    installed_game();
    write(inst + "/levels/a/level1.lev", "x");
    write(inst + "/levels/b/level1.lev", "x");
    write(user + "/levels/b/level2.lev", "x");
    write(user + "/levels/c/level1.lev", "x");
    write(user + "/levels/B/level1.lev", "x");
    load_mappacks_list();
    // This has to stop the case on a wrong count, since the loop below asks for indexes 0 to 3.
    ASSERT_EQ(getMappackEntries(), 4);
    // Names sort by character code and case counts, so "B" (66) comes before "a" (97) and is a
    // different pack from "b". The count of 2 for "b" is level1 from the installed pack plus
    // level2 from the user's.
    const char *names[] = {"B", "a", "b", "c"};
    const int counts[] = {1, 1, 2, 1};
    for (int i = 0; i < 4; i++) {
        EXPECT_STREQ(getMappackName(i), names[i]);
        EXPECT_EQ(getMappacklevelsnum(i), counts[i]);
    }
}

TEST_F(PathsOnDisk, CatalogueWithoutUserDirectoryIsTheInstalledOne)
{
    // The user directory is named here but does not exist, and a missing one must count as having
    // no packs.
    installed_game();
    write(inst + "/levels/a/level1.lev", "x");
    load_mappacks_list();
    ASSERT_EQ(getMappackEntries(), 1);
    EXPECT_STREQ(getMappackName(0), "a");
    EXPECT_FALSE(fs::exists(root + "/home")) << "listing makes nothing";
}

}  // namespace
