// One tick of the simulation: the check layer, the main pass with the door
// rule and the start-of-level freeze, the dispatch of every cell to its rule,
// the teleporter pass, the bomb pass and the reload when nobody is left.
#include "engine/play.h"

#include <cstdio>

#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/moves.h"
#include "engine/rules.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"

int &game_living_count = game_world.living_count;
int (&game_lit_bombs)[PLAYERS_MAX] = game_world.lit_bombs;
void (*game_tick_reload_level)() = game_level_reload;

// Rows and columns a pass may visit: the level, never more than the grid.
static int pass_w() { return game_level_w < GRID_SIZE ? game_level_w : GRID_SIZE; }
static int pass_h() { return game_level_h < GRID_SIZE ? game_level_h : GRID_SIZE; }

void game_tick_restart()
{
    speedrun_set = 0;
    tape_note_restart();
    if (get_config_bool_debug() == 1)
        fprintf(stderr, "play_level Gamemode %d\n", game_mode_ID);
}

int game_tick_begin()
{
    if (mappack_end_reaced == 1)
        return 1;
    game_living_count = 0;
    if (game_mode_ID == SPEEDRUN && speedrun_set != 1) {
        for (int p = 0; p < PLAYERS_MAX; p++)
            player_set_success(p);
        speedrun_set = 1;
    }
    tape_note_begin();
    return 0;
}

void game_tick_clear_check()
{
    int w = pass_w(), h = pass_h();
    for (int x = 0; x < w; x++)
        for (int y = 0; y < h; y++)
            game_level_map_check[x][y] = 0;
}

// The rule of one cell in the main pass; 1 when the level was finished.
static int dispatch(int x, int y, int c)
{
    switch (c) {
    case OBJ_DIAMOND:
    case OBJ_BOULDER:
    case OBJ_FALLING_DIAMOND:
    case OBJ_FALLING_BOULDER:
        if (game_mode_ID != BOMBERDASH)
            game_gravity(x, y, c);
        break;
    case OBJ_MONSTER_B:
    case OBJ_MONSTER_F:
        game_monster_bf(x, y, c);
        break;
    case OBJ_PLAYER:
        return game_player_turn(x, y);
    case OBJ_MONSTER_M:
    case OBJ_MONSTER_SMALL_M:
        game_monster_m(x, y, c);
        break;
    case OBJ_DIAMOND_GENERATOR:
    case OBJ_BOULDER_GENERATOR:
        game_generator(x, y, c);
        break;
    case OBJ_EXPLOSION_1:
        // The state stays and becomes the diamond's colour.
        game_level_map[x][y] = OBJ_DIAMOND;
        break;
    case OBJ_EXPLOSION_2:
        game_level_map[x][y] = OBJ_FREE;
        break;
    case OBJ_EXPLOSION_ITEM:
        game_explosion_item_pick(x, y);
        break;
    default:
        break;
    }
    return 0;
}

int game_tick_main_pass()
{
    int w = pass_w(), h = pass_h();
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            if (game_level_map_check[x][y] == 1)
                continue;
            game_level_map_check[x][y] = 1;
            int c = game_level_map[x][y];
            if (c == OBJ_PLAYER_DOOR) {
                if (game_frame > 59)
                    game_level_map[x][y] = OBJ_PLAYER;
                game_living_count++;
            }
            if (game_frame <= 59)
                continue;
            if (dispatch(x, y, c))
                return 1;
        }
    }
    return 0;
}

void game_tick_teleporter_pass()
{
    // Teleporter cells never change during play; finding them column by
    // column and visiting them in row-major order is the same pass as a
    // row-major sweep over the level, only faster.
    static int cells[GRID_SIZE * GRID_SIZE];
    int n = world_find_cells(game_level_map_layer2, OBJ_TELEPORTER, pass_w(), pass_h(), cells);
    for (int i = 0; i < n; i++) {
        int x = cells[i] % GRID_SIZE, y = cells[i] / GRID_SIZE;
        int c = game_level_map[x][y];
        int b = game_level_map_layer3[x][y];
        uint8_t &t = game_level_map_autoteleportertime[x][y];
        uint8_t &arrived = game_level_map_teleported[x][y];
        if (c != OBJ_FREE) {
            if (t >= autoteleportertime_max || arrived == 0) {
                teleport_object(x, y);
                t = 0;
                arrived = 0;
            }
            t++;
        }
        // A bomb on a teleporter goes, unless it has just come in.
        if (b == OBJ_BOMB && arrived == 0) {
            game_level_map_layer3[x][y] = 1;
            game_level_map_state_layer3[x][y] = 0;
        }
        if (c == OBJ_FREE) {
            t = 0;
            arrived = 0;
        }
    }
}

int game_tick_reload_if_empty()
{
    if (game_living_count != 0)
        return 0;
    // A player the pass skipped (an invulnerable one in a cell a blast had
    // already marked) still stands in the level and keeps its level score.
    int w = pass_w(), h = pass_h();
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (game_level_map[x][y] == OBJ_PLAYER) {
                int p = player_get_id(x, y);
                player_add_total_score(p, player_get_score(p));
            }
    tape_level_ended(TAPE_END_DEAD);
    if (game_tick_reload_level)
        game_tick_reload_level();
    return 1;
}

int game_tick_simulate()
{
    moves_clear();
    game_tick_clear_check();
    if (game_tick_main_pass())
        return TICK_LEVEL_FINISHED;
    game_tick_teleporter_pass();
    game_bomb_pass();
    if (game_tick_reload_if_empty())
        return TICK_RELOADED;
    return TICK_GO_ON;
}

int game_tick_step(const tick_input &in)
{
    tape_record_input(in);
    game_tick_input(in);
    int end = game_tick_simulate();
    if (end == TICK_GO_ON)
        tape_tick_done();
    return end;
}

void game_tick_frame_glide(int first)
{
    for (int p = 0; p < game_players_num && p < PLAYERS_MAX; p++)
        player_next_frame(p, first ? 1 : 0);
}

void game_tick_frame_done() { game_frame++; }
