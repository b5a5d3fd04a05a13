// Fault injection on the game's own files: a read-only data directory, a
// highscore file cut short, a level that vanishes between the catalogue scan
// and its load, and saves killed halfway.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

namespace fs = std::filesystem;

namespace {

// One player, VERSUS, mappack 0 selected; the catalogue scanned.
void start_game_settings()
{
    load_mappacks_list();
    setMenuMappackID(0);
    setMenuGamemodeID(VERSUS);
    menu_players_num = 1;
    game_set_players_num(1);
    game_level = 0;
    srand(1);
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
            game_level_load_next();
            CHILD_CHECK(game_level == 1 && game_level_w == 10 && game_level_h == 4);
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
    game_level_load_next();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Premature end of file.");
    ASSERT_EQ(game_level_w, 10);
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
    game_level_load_next();
    ASSERT_EQ(game_level, 1);
    fs::remove(dir.data_path("levels/pack/level2.lev"));
    edge_record_clear();
    game_level_load_next();
    EXPECT_EQ(mappack_end_reaced, 1);
    EXPECT_EQ(game_level, 1);
    EXPECT_EQ(edge_endscore_calls, 1);
    EXPECT_EQ(game_level_w, 10);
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
        EXPECT_EXIT(game_level_load_next(), testing::ExitedWithCode(1), "^Level 1 map not found in level file.\n$")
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
