// Loading a level of the current mappack: find the file, close the mappack
// when it has run out, read the file, check it and put the players at their
// entries.
#include "engine/level_start.h"

#include <cstdio>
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
#include "engine/world.h"

struct entry_cell {
    int x;
    int y;
};

// The entries of the level, in row-major order, listed at every start.
struct entry_cells {
    entry_cell list[LEVEL_ENTRIES_MAX];
    int count = 0;
};

// Players 0 to w.players_num - 1 play; never more records than there are.
static int playing_players(const world &w)
{
    if (w.players_num < 0)
        return 0;
    return w.players_num > PLAYERS_MAX ? PLAYERS_MAX : w.players_num;
}

// Opens level number of the named mappack; nullptr when it is missing.
static FILE *open_level(const char *pack, int number, std::string *failure = nullptr, std::string *opened = nullptr)
{
    if (pack == nullptr)
        return nullptr;
    const std::string path = level_file_path(pack, number);
    if (path.size() >= 256)
        return nullptr;
    return level_file_open(path.c_str(), failure, opened);
}

// The mappack is played through: its highscore, the end score, level 1 again.
// nullptr (and w failed) when not even level 1 is there.
static FILE *close_mappack(world &w, const char *pack, std::string *opened)
{
    edge_load_music("highscore.mod");
    edge_play_music(-1);
    w.level = 1;
    std::string failure;
    FILE *f = open_level(pack, w.level, &failure, opened);
    if (f == nullptr) {
        // Not even the first level is there: nothing to go back to.
        char text[100];
        snprintf(text, sizeof text, "Level %d map not found in level file.\n", w.level);
        world_fail(w, text);
        if (pack != nullptr)
            world_fail(w, failure.c_str());
        return nullptr;
    }
    for (int p = 0; p < playing_players(w); p++) {
        highscore_mappack_addentry(player_get_name(p), w.players[p].total_score);
        player_init(w, p, 0, 0, 0, 0);
    }
    highscore_save_mappack_highscore(w.mappack_ID, w.mode_ID);
    edge_show_endscore();
    player_null_score(w);
    if (get_config_bool_debug())
        highscore_debug_show_mappack_hiscore();
    w.mappack_end_reaced = 1;
    edge_music_fadeout(1500);
    return f;
}

// False when the level has more entries than it may.
static bool list_entries(const world &w, entry_cells &entries, std::string &error)
{
    const int debug = get_config_bool_debug();
    entries.count = 0;
    for (int y = 0; y < w.level_h; y++) {
        for (int x = 0; x < w.level_w; x++) {
            if (w.map[x][y] != OBJ_ENTRY)
                continue;
            if (entries.count >= LEVEL_ENTRIES_MAX) {
                char text[100];
                snprintf(text, sizeof text, "Level %d has more than %d entries.\n", w.level, LEVEL_ENTRIES_MAX);
                error = text;
                return false;
            }
            entries.list[entries.count].x = x;
            entries.list[entries.count].y = y;
            if (debug)
                fprintf(stderr, "Found entry %d: %d %d\n", entries.count, x, y);
            entries.count++;
        }
    }
    if (debug)
        fprintf(stderr, "%d mapentrys found\n", entries.count);
    return true;
}

static bool check_enough_entries(const world &w, const entry_cells &entries, int players, std::string &error)
{
    if (entries.count < players) {
        char text[160];
        snprintf(text, sizeof text, "Level %d has %d entries inside its border, too few for %d players.\n",
                 w.level, entries.count, players);
        error = text;
        return false;
    }
    return true;
}

static void place_players(world &w, const entry_cells &entries)
{
    const int debug = get_config_bool_debug();
    const int players = playing_players(w);
    for (int p = 0; p < players; p++) {
        int k;
        for (;;) {
            k = w.mode_ID == RACE ? p : game_random_next(w.random) % entries.count;
            if (w.map[entries.list[k].x][entries.list[k].y] == OBJ_ENTRY)
                break;
        }
        const int ex = entries.list[k].x, ey = entries.list[k].y;
        w.map[ex][ey] = OBJ_PLAYER_DOOR;
        if (debug)
            fprintf(stderr, "Playerinit %d: %dx%d\n", p, ex, ey);
        int view_x = w.level_w / 2;
        const int view_y = w.level_h / 2;
        if (w.mode_ID == RACE)
            view_x = (w.level_w / 4) * (k + 1);
        player_init(w, p, ex, ey, view_x, view_y);
        if (debug)
            fprintf(stderr, "Playerinitxview %d: %dx%d\n", p, view_x, view_y);
    }
    // Entries nobody took become earth.
    for (int i = 0; i < entries.count; i++) {
        int16_t &cell = w.map[entries.list[i].x][entries.list[i].y];
        if (cell == OBJ_ENTRY)
            cell = OBJ_DIRT;
    }
}

bool game_level_load_relative(world &w, int step)
{
    if (world_failed(w))
        return false;
    // Every level start draws from a fresh seed (a tape player gives the
    // tape's own); the level's colours and entries are the first draws.
    const uint32_t seed = game_seed_source();
    game_random_seed(w.random, seed);
    w.diamonds = -1;
    w.level_w = 0;
    w.level_h = 0;
    w.level += step;
    // The one place the menu's choice of mode becomes the game's: the rules,
    // the reader and the players' start read the world's.
    w.mode_ID = getMenuGamemodeID();
    w.mappack_ID = getMenuMappackID();
    w.mappack_end_reaced = 0;

    const char *pack = getMappackName(w.mappack_ID);
    // A match won before the mappack's end ends it there.
    std::string opened;
    FILE *f = step > 0 && match_over(w) ? nullptr : open_level(pack, w.level, nullptr, &opened);
    if (f != nullptr) {
        highscore_load_mappack_highscore(w.mappack_ID, w.mode_ID);
        highscore_load_map_highscore(w.mappack_ID, w.level, w.mode_ID);
        if (get_config_bool_debug()) {
            highscore_debug_show_map_hiscore();
            highscore_debug_show_mappack_hiscore();
        }
    } else {
        f = close_mappack(w, pack, &opened);
        if (f == nullptr)
            return false;
    }

    if (get_config_bool_debug())
        fprintf(stderr, "Level loaded: %s/level%d.lev\n", pack, w.level);
    std::string error;
    const bool read = game_level_read_params(w, f, error, nullptr, opened.c_str()) && game_level_check_read(w, error);
    fclose(f);
    if (!read) {
        world_fail(w, error.c_str());
        return false;
    }

    for (int p = 0; p < PLAYERS_MAX; p++)
        player_dead(w, p);
    entry_cells entries;
    if (!list_entries(w, entries, error) || !check_enough_entries(w, entries, playing_players(w), error)) {
        world_fail(w, error.c_str());
        return false;
    }
    place_players(w, entries);
    tape_level_started(w, seed);

    edge_reset_keyboard();
    w.frame = 0;
    return true;
}

bool game_level_load_next(world &w)
{
    edge_next_music();
    return game_level_load_relative(w, 1);
}

bool game_level_reload(world &w) { return game_level_load_relative(w, 0); }

bool game_level_check_read(const world &w, std::string &error)
{
    char text[100];
    if (w.level_w < 1 || w.level_h < 1) {
        snprintf(text, sizeof text, "Level %d map not found in level file.\n", w.level);
        error = text;
        return false;
    }
    if (w.diamonds < 0) {
        snprintf(text, sizeof text, "Number of diamonds is negative %d.\n", w.level);
        error = text;
        return false;
    }
    return true;
}

bool game_level_check_entries(const world &w, std::string &error)
{
    entry_cells entries;
    return list_entries(w, entries, error) && check_enough_entries(w, entries, playing_players(w), error);
}
