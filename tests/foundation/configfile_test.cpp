// Configuration file: a table of files and the settings they give, the
// parse report, and the nine-line save that never leaves a broken file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/configfile.h"
#include "engine/player.h"
#include "engine/settings.h"
#include "support/edge_record.h"
#include "support/test_dirs.h"

namespace {

// Drives the configuration loader and the two ways of saving against real files in a scratch data
// directory. A test writes korvadel.cfg, loads or saves it, then compares getters, player names,
// stderr and the bytes on disk. The settings live outside the tests, so several tests first set a
// value that differs from the one they expect, which shows that it came from the load. The later
// tests cover the full nine-line save, its failures and a kill in mid-save, then the edit that
// changes one line and keeps the others.
struct config_case {
    const char *name;
    const char *file;  // nullptr = no file
    // Values the getters must give after the load. A fullscreen of 0 differs from the 1 that SetUp
    // leaves, so it shows that the load itself changed it.
    int width, height, fullscreen, sound, music, debug;
    const char *player1;
};

// Width and height count only as a pair, each from 1 to 2048: 2048 by 2048 is taken, while 4096 by
// 768, or a width alone, leaves 640 by 480. A volume of -20 gives 20 because the sign is passed
// over. A file without a fullscreen line gives 0, but fullscreen=2 leaves the start value 1.
const config_case cases[] = {
    {"no file", nullptr, 640, 480, 0, 0, 0, 0, "PLAYER1"},
    {"negative volume reads as digits", "sound_volume=-20\n", 640, 480, 0, 20, 0, 0, "PLAYER1"},
    {"too wide is not applied", "screen_width=4096\nscreen_height=768\n", 640, 480, 0, 0, 0, 0, "PLAYER1"},
    {"fullscreen 2 keeps the start value", "fullscreen=2\n", 640, 480, 1, 0, 0, 0, "PLAYER1"},
    {"only debug", "debug=1\n", 640, 480, 0, 0, 0, 1, "PLAYER1"},
    {"full file", "name_player1=BOB SMITH\nscreen_width=1024\nscreen_height=768\nfullscreen=0\n"
                  "sound_volume=64\nmusic_volume=32\n",
     1024, 768, 0, 64, 32, 0, "BOB SMITH"},
    {"CRLF and blanks", "  name_player1=ANN  \r\n\r\n\tscreen_width 800\r\nscreen_height=600\r\n", 800, 600, 0, 0, 0, 0,
     "ANN"},
    {"later line wins", "music_volume=5\nmusic_volume=7\n", 640, 480, 0, 0, 7, 0, "PLAYER1"},
    {"width 2048 is the limit", "screen_width=2048\nscreen_height=2048\n", 2048, 2048, 0, 0, 0, 0, "PLAYER1"},
    {"zero size is not applied", "screen_width=0\nscreen_height=600\n", 640, 480, 0, 0, 0, 0, "PLAYER1"},
    {"zero height is not applied", "screen_width=800\nscreen_height=0\n", 640, 480, 0, 0, 0, 0, "PLAYER1"},
    {"a width alone is not applied", "screen_width=800\n", 640, 480, 0, 0, 0, 0, "PLAYER1"},
    {"a height alone is not applied", "screen_height=600\n", 640, 480, 0, 0, 0, 0, "PLAYER1"},
    {"too tall is not applied", "screen_width=800\nscreen_height=4096\n", 640, 480, 0, 0, 0, 0, "PLAYER1"},
    {"debug 2 is off", "debug=2\n", 640, 480, 0, 0, 0, 0, "PLAYER1"},
};

}  // namespace

// Every case starts from the screen settings a program starts with.
class ConfigFile : public testing::TestWithParam<config_case> {
protected:
    void SetUp() override
    {
        setScreenWidth(640);
        setScreenHeight(480);
        // Must be 1: with 0 here, the fullscreen=2 row could not tell a kept value from one that
        // the load had set to 0.
        setFullscreen(1);
    }
};

TEST_P(ConfigFile, GivesItsSettings)
{
    const config_case &c = GetParam();
    scoped_data_dir dir;
    // A null leaves the directory without the file, which is a different case from an empty file.
    if (c.file != nullptr)
        dir.write("korvadel.cfg", c.file);
    configfile_load();
    EXPECT_EQ(getScreenWidth(), c.width);
    EXPECT_EQ(getScreenHeight(), c.height);
    EXPECT_EQ(getFullscreen(), c.fullscreen);
    EXPECT_EQ(get_config_sound_volume(), c.sound);
    EXPECT_EQ(get_config_music_volume(), c.music);
    EXPECT_EQ(get_config_bool_debug(), c.debug);
    EXPECT_STREQ(player_get_name(0), c.player1);
    // No row names the fourth player, so index 3 must hold its default even when the first name
    // comes from the file.
    EXPECT_STREQ(player_get_name(3), "PLAYER4");
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigFile, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<config_case> &info) {
                             // googletest takes only letters, digits and underscores in these
                             // names and refuses duplicates, so "no file" becomes "no_file". Two
                             // row names that differ only in punctuation would clash.
                             std::string n = info.param.name;
                             for (char &ch : n)
                                 if (!isalnum((unsigned char)ch))
                                     ch = '_';
                             return n;
                         });

// A line that is no setting is echoed as it stands under the path, and reading goes on: the volume
// on the next line must still arrive.
TEST(ConfigFileLoad, UnknownLineIsReportedWithThePath)
{
    scoped_data_dir dir;
    dir.write("korvadel.cfg", "bogus line\nmusic_volume=3\n");
    testing::internal::CaptureStderr();
    configfile_load();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Can not parse data/korvadel.cfg line:\nbogus line\n");
    EXPECT_EQ(get_config_music_volume(), 3);
}

// A line longer than the 999 characters read at a time is reported once,
// however long, its start still counts when it holds a setting, and the
// lines after it are read as usual.
TEST(ConfigFileLoad, OverLongLineIsReportedOnce)
{
    struct long_case {
        const char *name;
        // A std::string, not a C string, because the binary row holds NUL bytes that count towards
        // the length.
        std::string line;
        const char *player1;
        const char *report;  // "" = nothing on stderr
    };
    // The reported length is that of the whole line, not of the part read: 8 << 20 is 8388608, and
    // the binary row's 3000 NUL and 3000 0xff bytes make 6000. "name_player1=" has 13 characters,
    // so 2000 more give 2013, while 986 more give exactly 999, which still fits and brings no
    // message.
    const long_case cases[] = {
        {"eight megabytes", std::string(8 << 20, 'x'), "PLAYER1",
         "data/korvadel.cfg line 2 has 8388608 characters, more than 999: only the first 999 are read\n"},
        {"binary", std::string(3000, '\0') + std::string(3000, '\xff'), "PLAYER1",
         "data/korvadel.cfg line 2 has 6000 characters, more than 999: only the first 999 are read\n"},
        {"a long name", "name_player1=" + std::string(2000, 'N'), "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN",
         "data/korvadel.cfg line 2 has 2013 characters, more than 999: only the first 999 are read\n"},
        {"999 characters are one line", "name_player1=" + std::string(986, 'N'),
         "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", ""},
    };
    for (const long_case &c : cases) {
        scoped_data_dir dir;
        dir.write("korvadel.cfg", "sound_volume=5\n" + c.line + "\nmusic_volume=9\r\n");
        testing::internal::CaptureStderr();
        configfile_load();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.report) << c.name;
        EXPECT_EQ(get_config_sound_volume(), 5) << c.name;
        EXPECT_EQ(get_config_music_volume(), 9) << c.name;
        EXPECT_STREQ(player_get_name(0), c.player1) << c.name;
    }
}

// The raw number from the file is stored and compared with 1 when asked, so godmode=2 is kept but
// counts as off.
TEST(ConfigFileLoad, SwitchesAreOnOnlyAtExactlyOne)
{
    scoped_data_dir dir;
    dir.write("korvadel.cfg", "cheats=1\nhidmenu=1\ngodmode=2\n");
    configfile_load();
    EXPECT_EQ(get_config_bool_cheats(), 1);
    EXPECT_EQ(get_config_bool_hidmenu(), 1);
    EXPECT_EQ(get_config_bool_cheats_godmode(), 0);
    // The toggle works on the stored number, not on the on/off answer: 2 becomes 3, which is still
    // not 1, so the switch stays off.
    toggle_config_bool_cheats_godmode();
    EXPECT_EQ(get_config_godmode_value(), 3);
    EXPECT_EQ(get_config_bool_cheats_godmode(), 0);
    // From a plain 1 the toggle gives 0, and a second one brings back 1.
    toggle_config_bool_cheats();
    EXPECT_EQ(get_config_bool_cheats(), 0);
    toggle_config_bool_cheats();
    EXPECT_EQ(get_config_bool_cheats(), 1);
}

// The line has 13 + 150 = 163 characters, well under the 999 read at a time, so the cut to 63
// comes from the player record and not from the line reader.
TEST(ConfigFileLoad, LongNameIsCutTo63InThePlayerRecord)
{
    scoped_data_dir dir;
    dir.write("korvadel.cfg", "name_player2=" + std::string(150, 'Q') + "\n");
    configfile_load();
    EXPECT_EQ(std::string(player_get_name(1)), std::string(63, 'Q'));
}

TEST(ConfigFileSave, WritesExactlyTheNineLines)
{
    scoped_data_dir dir;
    // The cheats line is read but is not one of the nine, so the full save below drops it. Only
    // the one-line save keeps such lines.
    dir.write("korvadel.cfg", "cheats=1\nname_player1=BOB SMITH\n");
    configfile_load();
    setScreenWidth(800);
    setScreenHeight(600);
    setFullscreen(0);
    // The file gave no volumes, so the 12 and 100 expected in the saved text can only come from
    // these two variables.
    edge_sound_volume = 12;
    edge_music_volume = 100;
    configfile_save();
    EXPECT_EQ(dir.read("korvadel.cfg"),
              "name_player1=BOB SMITH\nname_player2=PLAYER2\nname_player3=PLAYER3\nname_player4=PLAYER4\n"
              "screen_width=800\nscreen_height=600\nfullscreen=0\nsound_volume=12\nmusic_volume=100\n");
    // A finished save leaves nothing under the temporary name.
    EXPECT_FALSE(dir.exists("korvadel.cfg.tmp"));

    // And it reads back to the same names.
    player_set_name(0, "X");
    // The name was overwritten just before, so BOB SMITH has to come from the saved file and not
    // from the first load.
    configfile_load();
    EXPECT_STREQ(player_get_name(0), "BOB SMITH");
}

TEST(ConfigFileSave, FailureReportsAndKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores directory permissions";
    scoped_data_dir dir;
    dir.write("korvadel.cfg", "music_volume=9\n");
    // Without write permission on the directory no new file can be made in it, though the old one
    // could still be written. A save that wrote straight into korvadel.cfg would therefore succeed
    // here and fail the test.
    chmod(dir.data_path("").c_str(), 0555);
    testing::internal::CaptureStderr();
    configfile_save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error opening korvadel.cfg\n");
    // Write permission has to come back before the scratch directory goes, since entries cannot be
    // removed from a directory that lacks it.
    chmod(dir.data_path("").c_str(), 0755);
    EXPECT_EQ(dir.read("korvadel.cfg"), "music_volume=9\n");
}

TEST(ConfigFileSave, FailureWhenTheTemporaryCannotBeMade)
{
    // A directory in the way of the temporary file makes the save fail the
    // same way for root and everybody else.
    scoped_data_dir dir;
    dir.write("korvadel.cfg", "music_volume=9\n");
    mkdir(dir.data_path("korvadel.cfg.tmp").c_str(), 0755);
    testing::internal::CaptureStderr();
    configfile_save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error opening korvadel.cfg\n");
    // Holds only as long as the save leaves korvadel.cfg untouched until the temporary file has
    // been made.
    EXPECT_EQ(dir.read("korvadel.cfg"), "music_volume=9\n");
}

// The parent kills a child that saves without pause and checks what is on disk. Each save writes
// the same settings, so the old and the new file are equal and any difference from the first copy
// means a partly written one.
TEST(ConfigFileSave, KilledMidSaveLoopNeverLeavesABrokenFile)
{
    scoped_data_dir dir;
    configfile_load();
    configfile_save();
    const std::string good = dir.read("korvadel.cfg");
    for (int round = 0; round < 5; round++) {
        pid_t child = fork();
        // The child must not leave this loop: it would go on with the parent's test and clean up
        // the directory that both share.
        if (child == 0) {
            for (;;)
                configfile_save();
        }
        // The wait grows from 20 ms in the first round to 20 + 4 * 7 = 48 ms in the last, so the
        // kills fall at different points of a save.
        usleep(20000 + round * 7000);
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up.
        kill(child, SIGKILL);
        // Reading only after the child has been reaped makes sure that no save is still running.
        waitpid(child, nullptr, 0);
        EXPECT_EQ(dir.read("korvadel.cfg"), good) << "round " << round;
    }
}

// The DISPLAY screen's full screen goes to its one line: whatever else the
// file holds stays, and the file reads back with the new value.
TEST(ConfigFileLine, SetsTheOneLineAndKeepsTheRest)
{
    struct line_case {
        const char *what;
        const char *before;
        int value;
        // The whole text expected, both from the function that works on a string and from the file
        // after the save.
        const char *after;
    } cases[] = {
        {"in its place", "name_player1=ANN\nfullscreen=0\nsound_volume=7\n", 1,
         "name_player1=ANN\nfullscreen=1\nsound_volume=7\n"},
        {"added at the end", "name_player1=ANN\n# mine\ncheats=1\n", 1, "name_player1=ANN\n# mine\ncheats=1\nfullscreen=1\n"},
        {"after a last line without its line feed", "music_volume=3", 0, "music_volume=3\nfullscreen=0\n"},
        {"an empty file", "", 1, "fullscreen=1\n"},
        {"every line the reader takes for it goes, the first gives its place",
         "fullscreen=1\r\nscreen_width=800\n  fullscreen 1\n\tfullscreen=\nfullscreen1\n", 0,
         "fullscreen=0\nscreen_width=800\n"},
        {"lines that only start like it stay", "fullscreenx=1\nfull screen=1\n# fullscreen=1\n", 1,
         "fullscreenx=1\nfull screen=1\n# fullscreen=1\nfullscreen=1\n"},
    };
    // The row with five lines shows the rule for duplicates: "  fullscreen 1", "fullscreen=" after
    // a tab and "fullscreen1" are all read as the setting, so they go, and the new line takes the
    // place of the first. Leaving one would let it win at the next load, as later lines do.
    for (const line_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(configfile_with_line(c.before, "fullscreen", c.value), c.after);
        scoped_data_dir dir;
        dir.write("korvadel.cfg", c.before);
        // The setting holds the opposite value, so the line written must come from the argument.
        setFullscreen(1 - c.value);
        ASSERT_EQ(configfile_save_line("fullscreen", c.value), 0);
        EXPECT_EQ(dir.read("korvadel.cfg"), c.after);
        // Set to the opposite again, so that only the load can bring the expected value.
        setFullscreen(1 - c.value);
        configfile_load();
        EXPECT_EQ(getFullscreen(), c.value) << "the next start";
    }
}

TEST(ConfigFileLine, WithoutAFileTheNineLinesAreWritten)
{
    scoped_data_dir dir;
    configfile_load();
    // The setting is made to agree with the argument, because with no file to edit the save writes
    // the full set of settings.
    setFullscreen(1);
    ASSERT_EQ(configfile_save_line("fullscreen", 1), 0);
    const std::string file = dir.read("korvadel.cfg");
    // 13 is the length of "name_player1=", so this compares the start of the file only.
    EXPECT_EQ(file.compare(0, 13, "name_player1="), 0) << file;
    // The leading line feed makes the match a whole line and not the tail of another.
    EXPECT_NE(file.find("\nfullscreen=1\n"), std::string::npos) << file;
    setFullscreen(0);
    configfile_load();
    EXPECT_EQ(getFullscreen(), 1);
}

// An edit has to copy the lines it does not change, so a file it cannot take in whole is refused:
// -1, one message and no temporary file.
TEST(ConfigFileLine, AFileThatCannotBeReadWholeIsLeftAlone)
{
    struct refusal {
        const char *what;
        // Puts the obstacle in place of the file. An ASSERT in one of these lambdas ends only the
        // lambda, and the test goes on after it. The size row is one byte over the limit, the
        // smallest file that is refused.
        void (*make)(const scoped_data_dir &);
        const char *why;
    } cases[] = {
        {"a FIFO", [](const scoped_data_dir &d) { ASSERT_EQ(mkfifo(d.data_path("korvadel.cfg").c_str(), 0644), 0); },
         "not a regular file"},
        {"a folder", [](const scoped_data_dir &d) { ASSERT_EQ(mkdir(d.data_path("korvadel.cfg").c_str(), 0755), 0); },
         "not a regular file"},
        {"too large",
         [](const scoped_data_dir &d) { d.write("korvadel.cfg", std::string(CONFIGFILE_EDIT_MAX + 1, '#')); },
         "larger than 64 KiB"},
    };
    for (const refusal &c : cases) {
        SCOPED_TRACE(c.what);
        scoped_data_dir dir;
        c.make(dir);
        testing::internal::CaptureStderr();
        // The FIFO has no writer, so a plain open for reading would wait here for ever. The
        // refusal has to come without such an open.
        EXPECT_EQ(configfile_save_line("fullscreen", 1), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(dir.exists("korvadel.cfg.tmp"));
    }
}
