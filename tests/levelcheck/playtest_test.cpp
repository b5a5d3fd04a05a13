// Play-test: the first level of every shipped mappack is finished in
// SPEEDRUN mode through the real level load and the real tick. A small
// searching player looks at the grid before every tick, finds a safe road to
// the exit (not under falling things, not beside deadly monsters, never
// digging straight down beneath a boulder or diamond; shoving a boulder
// sideways where the cell beyond is free) and holds the first step of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <queue>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/world.h"
#include "support/test_dirs.h"
#include "support/seed.h"

namespace fs = std::filesystem;

namespace {

const int dir_dx[5] = {0, 0, 1, 0, -1};  // none, up, right, down, left
const int dir_dy[5] = {0, -1, 0, 1, 0};

int cell_at(int x, int y)
{
    if (x < 0 || y < 0 || x >= game_world.level_w || y >= game_world.level_h)
        return OBJ_BORDER;
    return game_world.map[x][y];
}

bool is_falling(int code)
{
    return code == OBJ_FALLING_DIAMOND || code == OBJ_FALLING_BOULDER;
}

bool drops(int code)
{
    return code == OBJ_DIAMOND || code == OBJ_BOULDER || is_falling(code);
}

bool deadly_beside(int x, int y)
{
    for (int d = 1; d <= 4; d++) {
        int c = cell_at(x + dir_dx[d], y + dir_dy[d]);
        if (c == OBJ_MONSTER_B || c == OBJ_MONSTER_F)
            return true;
    }
    return false;
}

bool walkable(int x, int y)
{
    int c = cell_at(x, y);
    if (c != OBJ_FREE && c != OBJ_DIRT && c != OBJ_DIAMOND)
        return false;
    // a lying bomb is picked up on the way; a lit one blocks
    return game_world.map_layer3[x][y] != OBJ_BOMB || game_world.map_state_layer3[x][y] == 0;
}

// A boulder at rest that a step sideways shoves into the free cell beyond
// (the shove takes a few tries; the player keeps holding the direction).
bool shovable(int x, int y, int d)
{
    return (d == 2 || d == 4) && cell_at(x, y) == OBJ_BOULDER && cell_at(x + dir_dx[d], y) == OBJ_FREE;
}

// The direction (1..4) of the first step of a road to the exit, 0 if none.
int plan(int px, int py, bool careful)
{
    for (int d = 1; d <= 4; d++)
        if (cell_at(px + dir_dx[d], py + dir_dy[d]) == OBJ_EXIT)
            return d;
    std::vector<int> first(GRID_SIZE * GRID_SIZE, -1);
    std::queue<std::pair<int, int>> q;
    first[px * GRID_SIZE + py] = 0;
    q.push({px, py});
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop();
        for (int d = 1; d <= 4; d++) {
            int nx = x + dir_dx[d], ny = y + dir_dy[d];
            if ((!walkable(nx, ny) && !shovable(nx, ny, d)) || first[nx * GRID_SIZE + ny] >= 0)
                continue;
            if (careful) {
                if (is_falling(cell_at(nx, ny - 1)) || deadly_beside(nx, ny))
                    continue;
                if (d == 3 && drops(cell_at(x, y - 1)))
                    continue;  // it would come down right behind us
            }
            int f = first[x * GRID_SIZE + y] == 0 ? d : first[x * GRID_SIZE + y];
            first[nx * GRID_SIZE + ny] = f;
            for (int e = 1; e <= 4; e++)
                if (cell_at(nx + dir_dx[e], ny + dir_dy[e]) == OBJ_EXIT)
                    return f;
            q.push({nx, ny});
        }
    }
    return 0;
}

void hold(int dir)
{
    int keys[7];
    player_get_keys(0, &keys[0], &keys[1], &keys[2], &keys[3], &keys[4], &keys[5], &keys[6]);
    for (int i = 0; i < 4; i++)
        player_keydepress(game_world, keys[i]);
    if (dir >= 1 && dir <= 4)
        player_keypress(game_world, keys[dir - 1]);  // keys are up, right, down, left
}

// Plays level 1 of the pack alone in SPEEDRUN; the ticks it took, or -1.
int play_first_level(const std::string &pack, unsigned seed, std::string &why)
{
    scoped_data_dir dir;
    dir.copy_shipped("levels/" + pack);
    load_mappacks_list();
    if (getMappackEntries() != 1) {
        why = "catalogue";
        return -1;
    }
    setMenuMappackID(0);
    setMenuGamemodeID(SPEEDRUN);
    menu_players_num = 1;
    game_set_players_num(game_world, 1);
    for (int p = 0; p < PLAYERS_MAX; p++)
        player_set_default_keys(p);
    test_seed(seed);
    game_world.level = 0;
    game_level_load_next(game_world);
    if (game_world.level != 1 || game_world.mappack_end_reaced) {
        why = "level 1 did not load";
        return -1;
    }
    game_tick_restart(game_world);
    int stuck = 0;
    for (int tick = 0; tick < 2000; tick++) {
        if (game_tick_begin(game_world)) {
            why = "the mappack ended";
            return -1;
        }
        int px, py;
        player_get_position(game_world, 0, &px, &py);
        int d = 0;
        if (game_world.frame > 59 && cell_at(px, py) == OBJ_PLAYER) {
            d = plan(px, py, true);
            stuck = d ? 0 : stuck + 1;
            if (!d && stuck > 20)
                d = plan(px, py, false);
        }
        hold(d);
        int end = game_tick_simulate(game_world);
        if (end == TICK_LEVEL_FINISHED)
            return game_world.level == 2 ? tick + 1 : -1;
        if (end == TICK_RELOADED) {
            why = "the player died at tick " + std::to_string(tick);
            return -1;
        }
        game_tick_frame_glide(game_world, 1);
        game_tick_frame_done(game_world);
        game_tick_frame_glide(game_world, 0);
        game_tick_frame_done(game_world);
    }
    why = "no way to the exit within 2000 ticks";
    return -1;
}

std::vector<std::string> shipped_packs()
{
    std::vector<std::string> packs;
    for (const auto &e : fs::directory_iterator(fs::path(source_dir()) / "data" / "levels"))
        if (e.is_directory())
            packs.push_back(e.path().filename().string());
    std::sort(packs.begin(), packs.end());
    return packs;
}

} // namespace

TEST(Playtest, FirstLevelOfEveryMappackIsFinishedInSpeedrun)
{
    std::vector<std::string> packs = shipped_packs();
    ASSERT_GE(packs.size(), 3u);
    for (const std::string &pack : packs) {
        // Whichever entry the player gets, the level can be finished.
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            std::string why;
            int ticks = play_first_level(pack, seed, why);
            EXPECT_GT(ticks, 30) << pack << " seed " << seed << ": " << why;
        }
    }
}

namespace {

// Loads level n of the pack (the catalogue's only mappack) for four players
// in the mode, and lets them stand still for some ticks after the freeze;
// the players still alive at the end.
int survivors_standing_still(int mode, int level, int ticks)
{
    setMenuMappackID(0);
    setMenuGamemodeID(mode);
    menu_players_num = 4;
    game_set_players_num(game_world, 4);
    game_world.level = level - 1;
    game_level_load_next(game_world);
    game_tick_restart(game_world);
    for (int t = 0; t < 30 + ticks; t++) {
        game_tick_begin(game_world);
        hold(0);
        if (game_tick_simulate(game_world) != TICK_GO_ON)
            return -1;
        game_tick_frame_done(game_world);
        game_tick_frame_done(game_world);
    }
    int alive = 0;
    for (int p = 0; p < 4; p++)
        alive += !player_get_dead(game_world, p);
    return alive;
}

} // namespace

TEST(Playtest, NobodyDiesStandingStillAtTheStart)
{
    const char *mode_names[] = {"VERSUS", "COOP", "SPEEDRUN", "RACE", "BOMBERDASH"};
    for (const std::string &pack : shipped_packs()) {
        scoped_data_dir dir;
        dir.copy_shipped("levels/" + pack);
        load_mappacks_list();
        ASSERT_EQ(getMappackEntries(), 1);
        for (int p = 0; p < PLAYERS_MAX; p++)
            player_set_default_keys(p);
        for (int level = 1; level <= getMappacklevelsnum(0); level++)
            for (int mode = VERSUS; mode <= BOMBERDASH; mode++)
                for (unsigned seed : {1u, 2u, 3u}) {
                    test_seed(seed);
                    EXPECT_EQ(survivors_standing_still(mode, level, 12), 4)
                        << pack << " level " << level << " " << mode_names[mode] << " seed " << seed;
                }
    }
}
