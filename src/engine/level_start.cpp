// Loading a level of the current mappack: find the file, close the mappack
// when it has run out, read the file, check it and put the players at their
// entries.
#include "engine/level_start.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/configfile.h"
#include "engine/edge.h"
#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/level_format/level_file.h"
#include "engine/mappack.h"
#include "engine/match.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/tape_recorder.h"
#include "engine/random.h"
#include "engine/world.h"

struct entry_cell {
    int x;
    int y;
};

// The entries of the level, in row-major order, rebuilt at every start.
static entry_cell entry_list[LEVEL_ENTRIES_MAX];
static int entry_count = 0;

// Players 0 to w.players_num - 1 play; never more records than there are.
static int playing_players()
{
    if (game_world.players_num < 0)
        return 0;
    return game_world.players_num > PLAYERS_MAX ? PLAYERS_MAX : game_world.players_num;
}

// Opens level number of the named mappack; nullptr when it is missing.
static FILE *open_level(const char *pack, int number)
{
    if (pack == nullptr)
        return nullptr;
    const std::string path = level_file_path(pack, number);
    if (path.size() >= 256)
        return nullptr;
    return level_file_open(path.c_str());
}

// The mappack is played through: its highscore, the end score, level 1 again.
static FILE *close_mappack(const char *pack)
{
    edge_load_music("highscore.mod");
    edge_play_music(-1);
    game_world.level = 1;
    FILE *f = open_level(pack, game_world.level);
    if (f == nullptr) {
        // Not even the first level is there: nothing to go back to.
        fprintf(stderr, "Level %d map not found in level file.\n", game_world.level);
        if (pack != nullptr)
            level_file_report_failure();
        exit(1);
    }
    for (int p = 0; p < playing_players(); p++) {
        highscore_mappack_addentry(player_get_name(p), player_get_total_score(p));
        player_init(p, 0, 0, 0, 0);
    }
    highscore_save_mappack_highscore(game_world.mappack_ID, game_world.mode_ID);
    edge_show_endscore();
    player_null_score();
    if (get_config_bool_debug())
        highscore_debug_show_mappack_hiscore();
    game_world.mappack_end_reaced = 1;
    edge_music_fadeout(1500);
    return f;
}

// False when the level has more entries than it may.
static bool list_entries(std::string &error)
{
    const int debug = get_config_bool_debug();
    entry_count = 0;
    for (int y = 0; y < game_world.level_h; y++) {
        for (int x = 0; x < game_world.level_w; x++) {
            if (game_world.map[x][y] != OBJ_ENTRY)
                continue;
            if (entry_count >= LEVEL_ENTRIES_MAX) {
                char text[100];
                snprintf(text, sizeof text, "Level %d has more than %d entries.\n", game_world.level, LEVEL_ENTRIES_MAX);
                error = text;
                return false;
            }
            entry_list[entry_count].x = x;
            entry_list[entry_count].y = y;
            if (debug)
                fprintf(stderr, "Found entry %d: %d %d\n", entry_count, x, y);
            entry_count++;
        }
    }
    if (debug)
        fprintf(stderr, "%d mapentrys found\n", entry_count);
    return true;
}

static bool check_enough_entries(int players, std::string &error)
{
    if (entry_count < players) {
        char text[160];
        snprintf(text, sizeof text, "Level %d has %d entries inside its border, too few for %d players.\n",
                 game_world.level, entry_count, players);
        error = text;
        return false;
    }
    return true;
}

static void place_players()
{
    const int debug = get_config_bool_debug();
    const int players = playing_players();
    for (int p = 0; p < players; p++) {
        int k;
        for (;;) {
            k = game_world.mode_ID == RACE ? p : game_random_next(game_world.random) % entry_count;
            if (game_world.map[entry_list[k].x][entry_list[k].y] == OBJ_ENTRY)
                break;
        }
        const int ex = entry_list[k].x, ey = entry_list[k].y;
        game_world.map[ex][ey] = OBJ_PLAYER_DOOR;
        if (debug)
            fprintf(stderr, "Playerinit %d: %dx%d\n", p, ex, ey);
        int view_x = game_world.level_w / 2;
        const int view_y = game_world.level_h / 2;
        if (game_world.mode_ID == RACE)
            view_x = (game_world.level_w / 4) * (k + 1);
        player_init(p, ex, ey, view_x, view_y);
        if (debug)
            fprintf(stderr, "Playerinitxview %d: %dx%d\n", p, view_x, view_y);
    }
    // Entries nobody took become earth.
    for (int i = 0; i < entry_count; i++) {
        int16_t &cell = game_world.map[entry_list[i].x][entry_list[i].y];
        if (cell == OBJ_ENTRY)
            cell = OBJ_DIRT;
    }
}

// A level the game cannot play ends the program with the reader's message.
// The message's memory goes before the end, which a test harness may turn
// into a jump back that runs no destructors.
[[noreturn]] static void level_refused(std::string &error)
{
    fputs(error.c_str(), stderr);
    std::string().swap(error);
    exit(1);
}

void game_level_load_relative(int step)
{
    // Every level start draws from a fresh seed (a tape player gives the
    // tape's own); the level's colours and entries are the first draws.
    const uint32_t seed = game_seed_source();
    game_random_seed(game_world.random, seed);
    game_world.diamonds = -1;
    game_world.level_w = 0;
    game_world.level_h = 0;
    game_world.level += step;
    game_world.mode_ID = getMenuGamemodeID();
    game_world.mappack_ID = getMenuMappackID();
    game_world.mappack_end_reaced = 0;

    const char *pack = getMappackName(game_world.mappack_ID);
    // A match won before the mappack's end ends it there.
    FILE *f = step > 0 && match_over() ? nullptr : open_level(pack, game_world.level);
    if (f != nullptr) {
        highscore_load_mappack_highscore(game_world.mappack_ID, game_world.mode_ID);
        highscore_load_map_highscore(game_world.mappack_ID, game_world.level, game_world.mode_ID);
        if (get_config_bool_debug()) {
            highscore_debug_show_map_hiscore();
            highscore_debug_show_mappack_hiscore();
        }
    } else {
        f = close_mappack(pack);
    }

    if (get_config_bool_debug())
        fprintf(stderr, "Level loaded: %s/level%d.lev\n", pack, game_world.level);
    std::string error;
    const bool read = game_level_read_params(game_world, f, error) && game_level_check_read(error);
    fclose(f);
    if (!read)
        level_refused(error);

    for (int p = 0; p < PLAYERS_MAX; p++)
        player_dead(p);
    if (!game_level_check_entries(error))
        level_refused(error);
    place_players();
    tape_level_started(seed);

    edge_reset_keyboard();
    game_world.frame = 0;
}

void game_level_load_next()
{
    edge_next_music();
    game_level_load_relative(1);
}

void game_level_reload()
{
    game_level_load_relative(0);
}

bool game_level_check_read(std::string &error)
{
    char text[100];
    if (game_world.level_w < 1 || game_world.level_h < 1) {
        snprintf(text, sizeof text, "Level %d map not found in level file.\n", game_world.level);
        error = text;
        return false;
    }
    if (game_world.diamonds < 0) {
        snprintf(text, sizeof text, "Number of diamonds is negative %d.\n", game_world.level);
        error = text;
        return false;
    }
    return true;
}

bool game_level_check_entries(std::string &error)
{
    return list_entries(error) && check_enough_entries(playing_players(), error);
}
