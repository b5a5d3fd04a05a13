// Loading levels of a mappack: placement at the entries, the RACE start,
// reloads, the end of the mappack and the refusals of a finished read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_world.h"
#include "engine/highscore.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/player.h"
#include "levels/levels_support.h"
#include "support/edge_record.h"
#include "support/scenario.h"
#include "support/seed.h"
#include "support/world_failure.h"

namespace {

// Loads levels through the engine's own functions and checks what they leave in its globals: grid,
// player records, frame counter, recorded music calls and highscores. Each test sets mode and
// player count, writes its level files, has the catalogue read by load_mappacks_list and sets
// game_level before it loads, and that order matters. The globals outlive a test, so SetUp puts
// them back to a known start. Levels that the engine refuses end the process, and those tests run
// the load in a child process.
std::string read_file(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    std::string s;
    if (f == nullptr)
        return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    fclose(f);
    return s;
}

class LevelStartTest : public testing::Test {
protected:
    // Being a member, it is built before SetUp and removed after the test body, so every test
    // writes its mappack into a folder of its own.
    scoped_data_dir dir;

    void SetUp() override
    {
        levels_setup(VERSUS, 2);
        test_seed(3);
        edge_record_clear();
        setMenuMappackID(0);
        for (int p = 0; p < PLAYERS_MAX; p++)
            player_set_name(p, ("P" + std::to_string(p)).c_str());
        player_null_score(game_world);
    }

    // pack may contain a slash: ADirectoryIsNoLevel uses that to create a folder with the name of
    // a level file.
    void write_level(int number, const std::string &text, const std::string &pack = "pack")
    {
        dir.write("levels/" + pack + "/level" + std::to_string(number) + ".lev", text);
    }

    void start_mappack()
    {
        load_mappacks_list();
        game_world.level = 0;
        game_level_load_next(game_world);
    }

    int count_cells(int code)
    {
        int n = 0;
        for (int y = 0; y < game_world.level_h; y++)
            for (int x = 0; x < game_world.level_w; x++)
                n += game_world.map[x][y] == code;
        return n;
    }
};

// Six by four cells, with the entries at (1,1) to (4,1). Second levels are seven wide, so
// game_level_w tells which level is loaded.
const char *small_level = "diamonds 2\nlevel 1\n######\n#EEEE#\n#X...#\n######\n";

TEST_F(LevelStartTest, TwoPlayersOnSixEntries)
{
    write_level(1, read_file(fixture_path("six_entries.lev")));
    for (int round = 0; round < 5; round++) {
        SCOPED_TRACE(round);
        test_seed(round + 1);
        edge_record_clear();
        game_world.frame = 77;
        if (round == 0)
            start_mappack();
        else
            game_level_reload(game_world);
        EXPECT_EQ(game_world.level, 1);
        EXPECT_EQ(count_cells(OBJ_PLAYER_DOOR), 2);
        EXPECT_EQ(count_cells(OBJ_ENTRY), 0);
        EXPECT_EQ(count_cells(OBJ_DIRT), 25 + 4); // the earth of the file and four spare entries
        int x0, y0, x1, y1;
        player_get_position(game_world, 0, &x0, &y0);
        player_get_position(game_world, 1, &x1, &y1);
        EXPECT_EQ(game_world.map[x0][y0], OBJ_PLAYER_DOOR);
        EXPECT_EQ(game_world.map[x1][y1], OBJ_PLAYER_DOOR);
        EXPECT_FALSE(x0 == x1 && y0 == y1);
        EXPECT_EQ(player_get_id(game_world, x0, y0), 0);
        EXPECT_EQ(player_get_id(game_world, x1, y1), 1);
        EXPECT_EQ(player_get_dead(game_world, 0), 0);
        EXPECT_EQ(player_get_dead(game_world, 1), 0);
        EXPECT_EQ(player_get_dead(game_world, 2), 1);
        EXPECT_EQ(player_get_dead(game_world, 3), 1);
        double vx, vy;
        player_get_view_position(game_world, 0, &vx, &vy);
        EXPECT_DOUBLE_EQ(vx, 5.0);
        EXPECT_DOUBLE_EQ(vy, 3.0);
        EXPECT_EQ(edge_keyboard_resets, 1);
        EXPECT_EQ(game_world.frame, 0);
        EXPECT_EQ(game_world.mappack_end_reaced, 0);
        EXPECT_EQ(game_world.diamonds, 1);
    }
}

TEST_F(LevelStartTest, RacePutsEachPlayerInItsCopy)
{
    setMenuGamemodeID(RACE);
    for (int players = 1; players <= 4; players++) {
        SCOPED_TRACE(players);
        game_world.players_num = players;
        write_level(1, read_file(fixture_path("race.lev")));
        start_mappack();
        EXPECT_EQ(game_world.mode_ID, RACE);
        ASSERT_EQ(game_world.level_w, 80);
        for (int p = 0; p < players; p++) {
            int x, y;
            player_get_position(game_world, p, &x, &y);
            EXPECT_EQ(x, 2 + 20 * p);
            EXPECT_EQ(y, 1);
            double vx, vy;
            player_get_view_position(game_world, p, &vx, &vy);
            EXPECT_DOUBLE_EQ(vx, 20.0 * (p + 1));
            EXPECT_DOUBLE_EQ(vy, 3.0);
        }
        EXPECT_EQ(count_cells(OBJ_PLAYER_DOOR), players);
        EXPECT_EQ(count_cells(OBJ_ENTRY), 0);
    }
}

TEST_F(LevelStartTest, LevelsFollowAndMusicSteps)
{
    write_level(1, small_level);
    write_level(2, "diamonds 5\nlevel 2\n#######\n#EEEE.#\n#....X#\n#######\n");
    start_mappack();
    EXPECT_EQ(game_world.level_w, 6);
    game_level_load_next(game_world);
    EXPECT_EQ(game_world.level, 2);
    EXPECT_EQ(game_world.level_w, 7);
    EXPECT_EQ(game_world.diamonds, 3);
    game_level_reload(game_world);
    EXPECT_EQ(game_world.level, 2);
    game_level_load_relative(game_world, -1);
    EXPECT_EQ(game_world.level, 1);
    EXPECT_EQ(edge_music, (std::vector<std::string>{"next", "next"}));
    EXPECT_EQ(game_world.mappack_end_reaced, 0);
}

// Player 0 holds right from now on; pressed anew, since a level start has
// cleared the direction of every record.
void hold_right()
{
    player_set_default_keys(0);
    scenario_hold(0, '.');
    scenario_hold(0, 'R');
}

// From a level start on, player 0 holds right, one tick at a time: the
// door of the level below stands for 30 ticks, opens in the 31st, and the
// player steps in the 32nd.
void door_ticks()
{
    hold_right();
    for (int tick = 1; tick <= 30; tick++) {
        ASSERT_EQ(game_world.frame, 2 * (tick - 1));
        ASSERT_EQ(scenario_tick(), TICK_GO_ON);
        ASSERT_TRUE(scenario_map_is("#######\n#P * X#\n#.....#\n#######"))
            << "after the tick of frame " << game_world.frame - 2;
    }
    ASSERT_EQ(game_world.frame, 60);
    scenario_tick();  // the door opens; the player stands where it was
    EXPECT_SCENARIO_MAP("#######\n#a * X#\n#.....#\n#######");
    scenario_tick();
    EXPECT_SCENARIO_MAP("#######\n# a* X#\n#.....#\n#######");
    EXPECT_EQ(game_world.frame, 64);
}

// However a level starts, its door stands through the tick of frame 58
// (frames 58 and 59 shown), opens in the tick of frame 60, and the player
// who has held a direction from the first frame steps in the tick after.
TEST_F(LevelStartTest, DoorOpensAfterFrame59AndTheFirstStepComesAfterFrame60)
{
    // Three of the four entries the reader asks for lie on the ring and
    // become border: the player always starts at (1, 1).
    const std::string level = "#EEE###\n#E * X#\n#.....#\n#######\n";
    write_level(1, "diamonds 1\nlevel 1\n" + level);
    write_level(2, "diamonds 1\nlevel 2\n" + level);
    struct start {
        const char *name;
        int ticks;     // played before, holding right
        int end;       // how the last of them ended
        bool restart;  // then the level is started over (F11)
        int level;
    } starts[] = {
        {"first level", 0, TICK_GO_ON, false, 1},
        {"started over in play", 33, TICK_GO_ON, true, 1},
        {"next level after the exit", 40, TICK_LEVEL_FINISHED, false, 2},
    };
    game_world.players_num = 1;
    for (const start &s : starts) {
        SCOPED_TRACE(s.name);
        start_mappack();
        if (s.ticks > 0) {
            hold_right();
            EXPECT_EQ(scenario_run(s.ticks), s.end);
        }
        if (s.restart) {
            game_level_reload(game_world);
            game_tick_restart(game_world);
        }
        ASSERT_EQ(game_world.level, s.level);
        door_ticks();
    }
}

TEST_F(LevelStartTest, EndOfMappack)
{
    write_level(1, small_level);
    write_level(2, "diamonds 1\nlevel 2\n#######\n#EEEE.#\n#....X#\n#######\n");
    start_mappack();
    game_level_load_next(game_world);
    player_add_total_score(game_world, 0, 40);
    player_add_total_score(game_world, 1, 25);
    edge_record_clear();

    game_level_load_next(game_world);
    EXPECT_EQ(game_world.mappack_end_reaced, 1);
    EXPECT_EQ(game_world.level, 1);
    EXPECT_EQ(game_world.level_w, 6); // level 1 is loaded again
    EXPECT_EQ(edge_endscore_calls, 1);
    EXPECT_EQ(edge_music, (std::vector<std::string>{"next", "load highscore.mod", "play -1", "fadeout 1500"}));
    EXPECT_EQ(player_get_total_score(game_world, 0), 0);
    EXPECT_EQ(player_get_total_score(game_world, 1), 0);
    EXPECT_EQ(count_cells(OBJ_PLAYER_DOOR), 2);
    // The playing players' totals went into the mappack highscore and its file.
    EXPECT_STREQ(highscore_get_mappack_player_name(0), "P0");
    EXPECT_EQ(highscore_get_mappack_player_score(0), 40);
    EXPECT_STREQ(highscore_get_mappack_player_name(1), "P1");
    EXPECT_EQ(highscore_get_mappack_player_score(1), 25);
    EXPECT_TRUE(dir.exists("levels/pack/highscore0.his"));

    // The next load is an ordinary one again.
    game_level_load_next(game_world);
    EXPECT_EQ(game_world.mappack_end_reaced, 0);
    EXPECT_EQ(game_world.level, 2);
}

TEST_F(LevelStartTest, StepBelowLevelOneClosesTheMappack)
{
    write_level(1, small_level);
    start_mappack();
    edge_record_clear();
    game_level_load_relative(game_world, -1);
    EXPECT_EQ(game_world.mappack_end_reaced, 1);
    EXPECT_EQ(game_world.level, 1);
    EXPECT_EQ(edge_endscore_calls, 1);
}

TEST_F(LevelStartTest, ADirectoryIsNoLevel)
{
    write_level(1, small_level);
    write_level(1, "", "pack/level2.lev"); // a folder named like level 2
    start_mappack();
    EXPECT_EQ(getMappacklevelsnum(0), 1);
    game_level_load_next(game_world);
    EXPECT_EQ(game_world.mappack_end_reaced, 1);
    EXPECT_EQ(game_world.level, 1);
}

TEST_F(LevelStartTest, DebugLines)
{
    write_level(1, small_level);
    load_mappacks_list();
    configfile_set_switches(1, 0, 0, 0);
    game_world.players_num = 1;
    game_world.level = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    game_level_load_relative(game_world, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    configfile_set_switches(0, 0, 0, 0);
    for (const char *line : {"Level loaded: pack/level1.lev\n", "Found entry 0: 1 1\n", "Found entry 3: 4 1\n",
                             "4 mapentrys found\n", "Playerinitxview 0: 3x2\n"})
        EXPECT_NE(err.find(line), std::string::npos) << line;
    EXPECT_NE(err.find("Playerinit 0: "), std::string::npos);
}

struct start_refusal {
    const char *name;
    int players;
    std::string level1;
    const char *message;
};

TEST_F(LevelStartTest, Refusals)
{
    std::string many_entries =
        "diamonds 1\nlevel 1\n" + std::string(104, '#') + "\n#" + std::string(101, 'E') + "X#\n#\n";
    const start_refusal cases[] = {
        {"no level line", 1, "diamonds 3\n", "^Level 1 map not found in level file\\.\n$"},
        {"empty file", 1, "", "^Level 1 map not found in level file\\.\n$"},
        {"no diamonds line", 1, "level 1\n######\n#EEEE#\n#X...#\n######\n",
         "^Number of diamonds is negative 1\\.\n$"},
        {"more than 100 entries", 1, many_entries, "^Level 1 has more than 100 entries\\.\n$"},
        {"entries on the ring leave too few", 3, "diamonds 1\nlevel 1\n#EEEE#\n#E.E.#\n#X...#\n######\n",
         "^Level 1 has 2 entries inside its border, too few for 3 players\\.\n$"},
        {"no entry inside at all", 1, "diamonds 1\nlevel 1\nEEEE\nE..X\nEEEE\n",
         "^Level 1 has 0 entries inside its border, too few for 1 players\\.\n$"},
    };
    for (const start_refusal &c : cases) {
        SCOPED_TRACE(c.name);
        write_level(1, c.level1);
        game_world.players_num = c.players;
        load_mappacks_list();
        game_world.level = 0;
        EXPECT_FALSE(game_level_load_relative(game_world, 1));
        EXPECT_TRUE(world_failed_with(game_world, c.message));
    }
}

TEST_F(LevelStartTest, RaceWithoutAnInsideEntryIsRefused)
{
    setMenuGamemodeID(RACE);
    game_world.players_num = 2;
    write_level(1, "diamonds 1\nlevel 1\n#EEEE#\n#....#\n#X...#\n######\n");
    load_mappacks_list();
    game_world.level = 0;
    EXPECT_FALSE(game_level_load_relative(game_world, 1));
    EXPECT_TRUE(world_failed_with(game_world, "^Level 1 has 0 entries inside its border, too few for 2 players\\.\n$"));
}

TEST_F(LevelStartTest, MissingFirstLevelIsRefused)
{
    dir.write("levels/pack/readme.txt", "no levels here");
    load_mappacks_list();
    game_world.level = 0;
    EXPECT_FALSE(game_level_load_relative(game_world, 1));
    EXPECT_TRUE(world_failed_with(game_world,
                                  "^Level 1 map not found in level file\\.\ndata/levels/pack/level1\\.lev: No such file or directory\n$"));
    setMenuMappackID(5); // no such mappack
    game_world.level = 0;
    EXPECT_FALSE(game_level_load_relative(game_world, 1));
    EXPECT_TRUE(world_failed_with(game_world, "^Level 1 map not found in level file\\.\n$"));
}

} // namespace
