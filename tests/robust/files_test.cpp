// Fault injection on the game's own files: a read-only data directory, a
// highscore file cut short, a level that vanishes between the catalogue scan
// and its load, and saves killed halfway.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/world.h"
#include "robust/robust_support.h"
#include "support/edge_record.h"
#include "support/test_dirs.h"
#include "support/seed.h"
#include "support/world_failure.h"

namespace fs = std::filesystem;

namespace {

// One player, VERSUS, mappack 0 selected; the catalogue scanned.
void start_game_settings()
{
    load_mappacks_list();
    setMenuMappackID(0);
    setMenuGamemodeID(VERSUS);
    menu_players_num = 1;
    game_set_players_num(game_world, 1);
    game_world.level = 0;
    test_seed(1);
}

// Inside a death test's child: a failed check ends it with status 3.
#define CHILD_CHECK(cond)                                              \
    do {                                                               \
        if (!(cond)) {                                                 \
            fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__); \
            _exit(3);                                                  \
        }                                                              \
    } while (0)

}  // namespace

// Nothing below data/ can be written: the option save and the highscore
// saves fail with their messages, the old files stay as they were, the
// tables stay in memory and a level still loads and plays.
TEST(ReadOnlyData, SavesFailWithTheirMessagesAndTheGameGoesOn)
{
    if (!robust_can_drop_privileges())
        GTEST_SKIP() << "root that cannot become an unprivileged user writes anywhere";
    scoped_data_dir dir;
    dir.write("korvadel.cfg", "name_player1=OLD\n");
    dir.write("levels/pack/level1.lev", robust_level_text());
    dir.write("levels/pack/level1_0.his", std::string(1088, '\0'));
    const std::string root = dir.root();
    EXPECT_EXIT(
        {
            if (!robust_make_data_read_only(root)) {
                fprintf(stderr, "cannot drop privileges\n");
                _exit(4);
            }
            dup2(2, 1);  // the highscore messages go to standard output
            // A settings file that cannot be opened for writing counts as
            // missing: the defaults apply.
            configfile_load();
            CHILD_CHECK(std::string(player_get_name(0)) == "PLAYER1");
            player_set_name(0, "NEW");
            configfile_save();
            CHILD_CHECK(dir.read("korvadel.cfg") == "name_player1=OLD\n");
            CHILD_CHECK(std::string(player_get_name(0)) == "NEW");

            configfile_set_switches(1, 0, 0, 0);
            start_game_settings();
            initMapHighscore();
            highscore_addentry("ANN", 50);
            highscore_save_maphighscore(0, 1, 0);
            CHILD_CHECK(highscore_get_map_player_score(0) == 50);
            CHILD_CHECK(dir.read("levels/pack/level1_0.his") == std::string(1088, '\0'));

            // The level of a mode without highscore files: they cannot be
            // made, the tables are empty, the level is there all the same.
            setMenuGamemodeID(COOP);
            game_level_load_next(game_world);
            CHILD_CHECK(game_world.level == 1 && game_world.level_w == 10 && game_world.level_h == 4);
            CHILD_CHECK(!dir.exists("levels/pack/level1_1.his"));
            CHILD_CHECK(highscore_get_no1_score_of_map() == 0);
            CHILD_CHECK(std::string(highscore_get_no1_playername_of_map()) == "-");
            fflush(stdout);
            fprintf(stderr, "the game went on\n");
            exit(0);
        },
        testing::ExitedWithCode(0),
        "Error opening korvadel.cfg\n(.|\n)*Cannot open file levels/pack/level1_0.his\n(.|\n)*"
        "Cannot open file levels/pack/highscore1.his\n(.|\n)*the game went on");
}

// Highscore files cut short: the level starts, the short mappack file is
// reported, and the next saves write whole 1088-byte files again.
TEST(TruncatedHighscore, LevelStartsAndTheNextSaveIsWhole)
{
    scoped_data_dir dir;
    dir.write("levels/pack/level1.lev", robust_level_text());
    std::string record(68, '\0');
    record.replace(0, 3, "ANN");
    record[64] = 100;  // score 100, little-endian
    dir.write("levels/pack/level1_0.his", record + "partial");
    dir.write("levels/pack/highscore0.his", record.substr(0, 30));
    start_game_settings();
    initMapHighscore();
    testing::internal::CaptureStdout();
    game_level_load_next(game_world);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Premature end of file.");
    ASSERT_EQ(game_world.level_w, 10);
    EXPECT_STREQ(highscore_get_no1_playername_of_map(), "ANN");
    EXPECT_EQ(highscore_get_no1_score_of_map(), 100);

    highscore_addentry("BOB", 70);
    highscore_save_maphighscore(0, 1, 0);
    highscore_save_mappack_highscore(0, 0);
    EXPECT_EQ(robust_file_size(dir.data_path("levels/pack/level1_0.his")), 1088);
    EXPECT_EQ(robust_file_size(dir.data_path("levels/pack/highscore0.his")), 1088);
    initMapHighscore();
    highscore_load_map_highscore(0, 1, 0);
    EXPECT_STREQ(highscore_get_map_player_name(1), "BOB");
    EXPECT_EQ(highscore_get_map_player_score(1), 70);
}

// The next level vanishes while level 1 is played: the mappack ends as if it
// had had one level (end score, level 1 again), no crash.
TEST(VanishingLevel, NextLevelGoneEndsTheMappack)
{
    scoped_data_dir dir;
    dir.write("levels/pack/level1.lev", robust_level_text());
    dir.write("levels/pack/level2.lev", robust_level_text());
    start_game_settings();
    ASSERT_EQ(getMappacklevelsnum(0), 2);
    game_level_load_next(game_world);
    ASSERT_EQ(game_world.level, 1);
    fs::remove(dir.data_path("levels/pack/level2.lev"));
    edge_record_clear();
    game_level_load_next(game_world);
    EXPECT_EQ(game_world.mappack_end_reaced, 1);
    EXPECT_EQ(game_world.level, 1);
    EXPECT_EQ(edge_endscore_calls, 1);
    EXPECT_EQ(game_world.level_w, 10);
}

// The first level vanishes (or turns into a folder) between the scan and the
// start of the game: one clear message, status 1.
TEST(VanishingLevel, FirstLevelGoneIsOneClearMessage)
{
    for (bool folder : {false, true}) {
        scoped_data_dir dir;
        dir.write("levels/pack/level1.lev", robust_level_text());
        start_game_settings();
        ASSERT_EQ(getMappacklevelsnum(0), 1);
        fs::remove(dir.data_path("levels/pack/level1.lev"));
        if (folder)
            fs::create_directory(dir.data_path("levels/pack/level1.lev"));
        EXPECT_FALSE(game_level_load_next(game_world));
        EXPECT_TRUE(world_failed_with(game_world, std::string("^Level 1 map not found in level file.\ndata/levels/pack/level1.lev: ") +
                                                      (folder ? "Is a directory" : "No such file or directory") + "\n$"))
            << (folder ? "a folder" : "a missing file");
    }
}

// A process killed at any moment of a save loop never leaves a cut-short
// configuration or highscore file: each is the old or the new one, whole.
TEST(KilledSave, NeverLeavesATruncatedFile)
{
    scoped_data_dir dir;
    dir.write("levels/pack/level1.lev", robust_level_text());
    start_game_settings();
    srand(5);
    for (int round = 0; round < 40; round++) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            for (int i = 0;; i++) {
                player_set_name(0, i % 2 ? "SHORT" : "A MUCH LONGER NAME FOR PLAYER ONE");
                configfile_save();
                highscore_addentry(i % 2 ? "X" : "SOMEBODY WITH A LONG NAME", i);
                highscore_save_maphighscore(0, 1, 0);
                highscore_mappack_addentry("Y", i);
                highscore_save_mappack_highscore(0, 0);
                if (i == 0 && write(ready[1], "r", 1) != 1)
                    _exit(2);
            }
        }
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        usleep((useconds_t)(rand() % 4000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string cfg = dir.read("korvadel.cfg");
        ASSERT_FALSE(cfg.empty()) << "round " << round;
        int lines = 0;
        for (char ch : cfg)
            lines += ch == '\n';
        EXPECT_EQ(lines, 9) << "round " << round << ":\n" << cfg;
        EXPECT_EQ(cfg.back(), '\n');
        EXPECT_EQ(cfg.rfind("\nmusic_volume=0\n"), cfg.size() - 16) << cfg;
        EXPECT_EQ(robust_file_size(dir.data_path("levels/pack/level1_0.his")), 1088) << "round " << round;
        EXPECT_EQ(robust_file_size(dir.data_path("levels/pack/highscore0.his")), 1088) << "round " << round;
    }
}

// A level file that exists but cannot be read says why, on one more line,
// whatever stands in the way: a folder, no permission, a read error.
TEST(UnreadableLevel, TheSystemsReasonFollowsTheMessage)
{
    struct unreadable_case {
        const char *name;
        std::function<void(const scoped_data_dir &)> spoil;
        bool drop_privileges;
        const char *expected;  // the whole of standard error
    };
    const std::string path = "data/levels/pack/level1.lev";
    const std::string not_found = "Level 1 map not found in level file.\n";
    std::vector<unreadable_case> cases = {
        {"a folder", [](const scoped_data_dir &d) { fs::create_directory(d.data_path("levels/pack/level1.lev")); },
         false, "^Level 1 map not found in level file.\ndata/levels/pack/level1.lev: Is a directory\n$"},
        {"no permission",
         [](const scoped_data_dir &d) {
             d.write("levels/pack/level1.lev", robust_level_text());
             fs::permissions(d.data_path("levels/pack/level1.lev"), fs::perms::none);
         },
         true, "^Level 1 map not found in level file.\ndata/levels/pack/level1.lev: Permission denied\n$"},
        // Reading the process's own memory at offset 0 fails with EIO.
        {"a read error",
         [](const scoped_data_dir &d) { fs::create_symlink("/proc/self/mem", d.data_path("levels/pack/level1.lev")); },
         false, "^data/levels/pack/level1.lev: Input/output error\nLevel 1 map not found in level file.\n$"},
    };
    for (const unreadable_case &c : cases) {
        if (c.drop_privileges && !robust_can_drop_privileges())
            continue;
        scoped_data_dir dir;
        dir.write("levels/pack/readme.txt", "one mappack");
        start_game_settings();
        c.spoil(dir);
        const std::string root = dir.root();
        EXPECT_EXIT(
            {
                if (c.drop_privileges) {
                    // Anybody may enter the folders; nobody but root may read
                    // the level (0000), and this child is nobody.
                    fs::permissions(root, fs::perms(0755));
                    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                        _exit(4);
                }
                // The game's own end on a level it cannot start.
                if (!game_level_load_next(game_world)) {
                    fputs(game_world.error, stderr);
                    exit(1);
                }
            },
            testing::ExitedWithCode(1), c.expected)
            << c.name;
    }
}

// A parameter line of a level that nobody knows is echoed in at most 200
// printable characters, with its length when it is cut; a huge line gives
// one message, and the level after it loads.
TEST(FloodingLevelLine, IsEchoedOnceAndCut)
{
    struct flood_case {
        const char *name;
        std::string line;
        std::string echo;  // what follows "Can not parse level line:\n"
    };
    std::string binary;
    for (int i = 0; i < 300; i++)
        binary += (char)(i % 7 == 0 ? 0 : (i % 5 == 0 ? '\x9b' : 'a' + i % 26));
    std::string binary_echo;
    for (int i = 0; i < 200; i++)
        binary_echo += (i % 7 == 0 || i % 5 == 0) ? '?' : (char)('a' + i % 26);
    std::vector<flood_case> cases = {
        {"short", "hello world", "hello world\n"},
        {"a control character", "tab\there", "tab?here\n"},
        {"exactly 200", std::string(200, 'z'), std::string(200, 'z') + "\n"},
        {"201", std::string(201, 'z'), std::string(200, 'z') + "... (201 characters)\n"},
        {"five megabytes", std::string(5 << 20, 'q'), std::string(200, 'q') + "... (5242880 characters)\n"},
        {"binary", "x" + binary, "x" + binary_echo.substr(0, 199) + "... (301 characters)\n"},
    };
    for (const flood_case &c : cases) {
        scoped_data_dir dir;
        dir.write("levels/pack/level1.lev", c.line + "\n" + robust_level_text());
        start_game_settings();
        testing::internal::CaptureStderr();
        game_level_load_next(game_world);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "Can not parse level line:\n" + c.echo) << c.name;
        EXPECT_EQ(game_world.level_w, 10) << c.name;
        EXPECT_EQ(game_world.diamonds, 1) << c.name;
    }
}

// Highscore files that cannot be read or written: the system's reason on
// one line, always (not only with the debug switch), and the game goes on.
TEST(UnwritableHighscore, IsReportedInOneLineAndTheGameGoesOn)
{
    scoped_data_dir dir;
    dir.write("levels/pack/level1.lev", robust_level_text());
    fs::create_directories(dir.data_path("levels/pack/level1_0.his"));
    start_game_settings();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    game_level_load_next(game_world);
    highscore_addentry("ANN", 7);
    highscore_save_maphighscore(0, 1, 0);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "data/levels/pack/level1_0.his: Is a directory\n"
                   "Cannot write highscore file data/levels/pack/level1_0.his: Is a directory\n");
    EXPECT_EQ(game_world.level_w, 10);
    EXPECT_EQ(highscore_get_no1_score_of_map(), 7);
    EXPECT_EQ(robust_file_size(dir.data_path("levels/pack/highscore0.his")), 1088);
}

TEST(UnwritableHighscore, NoPermissionIsReportedWithoutTheDebugSwitch)
{
    if (!robust_can_drop_privileges())
        GTEST_SKIP() << "root that cannot become an unprivileged user writes anywhere";
    scoped_data_dir dir;
    dir.write("levels/pack/level1.lev", robust_level_text());
    dir.write("levels/pack/level1_0.his", std::string(1088, '\0'));
    dir.write("levels/pack/highscore0.his", std::string(1088, '\0'));
    start_game_settings();
    const std::string root = dir.root();
    EXPECT_EXIT(
        {
            if (!robust_make_data_read_only(root))
                _exit(4);
            configfile_set_switches(0, 0, 0, 0);
            game_level_load_next(game_world);
            highscore_addentry("ANN", 7);
            highscore_save_maphighscore(0, 1, 0);
            CHILD_CHECK(highscore_get_no1_score_of_map() == 7);
            fprintf(stderr, "the game went on\n");
            exit(0);
        },
        testing::ExitedWithCode(0),
        "^Cannot write highscore file data/levels/pack/level1_0.his: Permission denied\nthe game went on\n$");
}
