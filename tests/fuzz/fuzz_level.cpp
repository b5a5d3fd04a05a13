// Fuzz target of the level reader: any bytes as a level file, started as
// level 1 of a mappack (the reader, the checks on the result and the
// placement of the players) in a game mode and player count picked from the
// input's length, read once more in RACE mode, and once in COOP to be
// written out and read back. The level is either refused (the world fails
// with the game's message), or leaves a grid that the simulation can run
// on: sizes within 512 x 512, only object codes of the map table, a closed
// outer ring, a teleporter table in bounds, every player in its own door.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/level_format/level_file.h"
#include "engine/level_format/level_text.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/objects.h"
#include "engine/world.h"
#include "engine/world_hash.h"
#include "fuzz_support.h"
#include "support/seed.h"

namespace {

FUZZ_NO_COVERAGE bool map_code(int c)
{
    switch (c) {
    case OBJ_BORDER: case OBJ_FREE: case OBJ_DIRT: case OBJ_WALL: case OBJ_DIAMOND: case OBJ_BOULDER:
    case OBJ_ENTRY: case OBJ_EXIT: case OBJ_MONSTER_B: case OBJ_MONSTER_F: case OBJ_MONSTER_M:
    case OBJ_MONSTER_SMALL_M: case OBJ_DIAMOND_GENERATOR: case OBJ_BOULDER_GENERATOR: case OBJ_MOWER:
    case OBJ_OUTSIDE:
        return true;
    default:
        return false;
    }
}

FUZZ_NO_COVERAGE bool ring_code(int c)
{
    return c == OBJ_BORDER || c == OBJ_EXIT || c == OBJ_DIAMOND_GENERATOR || c == OBJ_BOULDER_GENERATOR;
}

// started: the level went through the level start, so the players stand in
// their doors and the entries nobody took are earth.
FUZZ_NO_COVERAGE void check_grid(int mode, bool started)
{
    int w = game_world.level_w, h = game_world.level_h;
    FUZZ_CHECK(w >= 1 && w <= GRID_SIZE);
    FUZZ_CHECK(h >= 1 && h <= GRID_SIZE);
    FUZZ_CHECK(game_world.teleporters_num >= 0 && game_world.teleporters_num <= TELEPORTERS_MAX);
    if (mode == RACE)
        FUZZ_CHECK(game_world.teleporters_num == 500 && w % 4 == 0);
    int entries = 0, exits = 0;
    // Nothing outside the level rectangle: the three rows below it and the
    // three columns right of it, where a stray write would land, and a
    // sample of the rest.
    for (int x = 0; x < GRID_SIZE; x++) {
        for (int y = 0; y < GRID_SIZE; y++) {
            bool near = (x >= w && x < w + 3) || (y >= h && y < h + 3);
            bool sample = (x >= w || y >= h) && x % 31 == 0 && y % 29 == 0;
            if (!near && !sample)
                continue;
            FUZZ_CHECK(game_world.map[x][y] == 0 && game_world.map_layer2[x][y] == 0 &&
                       game_world.map_layer3[x][y] == 0);
        }
    }
    for (int x = 0; x < w; x++) {
        for (int y = 0; y < h; y++) {
            int c = game_world.map[x][y];
            FUZZ_CHECK(map_code(c) || (started && c == OBJ_PLAYER_DOOR));
            FUZZ_CHECK(!(started && c == OBJ_ENTRY));
            entries += c == OBJ_ENTRY;
            exits += c == OBJ_EXIT;
            int l2 = game_world.map_layer2[x][y], l3 = game_world.map_layer3[x][y];
            FUZZ_CHECK(l2 == 0 || l2 == OBJ_TELEPORTER);
            FUZZ_CHECK(l3 == 0 || l3 == OBJ_BOMB);
            if (l2 == OBJ_TELEPORTER && mode != RACE)
                FUZZ_CHECK(game_world.map_state_layer2[x][y] >= 0 && game_world.map_state_layer2[x][y] <= 9);
            bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (ring && mode != RACE)
                FUZZ_CHECK(ring_code(c));
            if (c == OBJ_DIAMOND)
                FUZZ_CHECK(game_world.map_state[x][y] >= 0 && game_world.map_state[x][y] <= 4);
        }
    }
    // The ring may have eaten entries, never exits.
    FUZZ_CHECK(exits >= 1);
    if (mode == RACE && !started)
        FUZZ_CHECK(entries <= 4);
    if (started) {
        int doors = 0;
        for (int x = 0; x < w; x++)
            for (int y = 0; y < h; y++)
                doors += game_world.map[x][y] == OBJ_PLAYER_DOOR;
        FUZZ_CHECK(doors == game_world.players_num);
        for (int p = 0; p < game_world.players_num; p++) {
            int px, py;
            player_get_position(game_world, p, &px, &py);
            FUZZ_CHECK(px >= 0 && px < w && py >= 0 && py < h);
            FUZZ_CHECK(game_world.map[px][py] == OBJ_PLAYER_DOOR);
            if (mode == RACE)
                FUZZ_CHECK(px / (w / 4) == p);  // each in its own copy
        }
    }
    // Every teleporter record points at a teleporter cell inside the level.
    int records = mode == RACE ? 400 : game_world.teleporters_num;
    for (int t = 0; t < records; t++) {
        const teleporter_record &r = game_world.teleporters[t];
        if (mode == RACE && r.x == 0 && r.y == 0 && r.state == 0)
            continue;  // an unused slot between the four copies
        FUZZ_CHECK(r.x >= 0 && r.x < w && r.y >= 0 && r.y < h);
        FUZZ_CHECK(game_world.map_layer2[r.x][r.y] == OBJ_TELEPORTER);
        FUZZ_CHECK(game_world.map_state_layer2[r.x][r.y] == r.state);
    }
    FUZZ_CHECK(game_world.diamonds >= 0);
    FUZZ_CHECK(memchr(game_world.leveldesigner, '\0', sizeof game_world.leveldesigner) != nullptr);
}

void choose(int mode, int players)
{
    setMenuGamemodeID(mode);
    game_world.mode_ID = mode;
    menu_players_num = players;
    game_set_players_num(game_world, players);
}

// The level as the game starts it: level 1 of the mappack "fz".
void start_one(const uint8_t *data, size_t size, int mode, int players)
{
    choose(mode, players);
    fuzz_write_data_file("levels/fz/level1.lev", data, size);
    setMenuMappackID(0);
    game_world.level = 0;
    if (!game_level_load_relative(game_world, 1)) {
        // Refused: the lines the game prints, each ending in a line feed.
        const size_t n = strlen(game_world.error);
        FUZZ_CHECK(n > 0 && game_world.error[n - 1] == '\n');
        game_world.error[0] = '\0';
        return;
    }
    FUZZ_CHECK(game_world.level == 1 && game_world.mappack_end_reaced == 0);
    check_grid(mode, true);
}

// The reader alone, on the bytes as an open file.
void read_one(const uint8_t *data, size_t size, int mode, int players)
{
    choose(mode, players);
    game_world.level = 1;
    game_world.diamonds = 0;  // only a "diamonds" line changes it
    // A size the reader never leaves tells whether a map was read at all.
    game_world.level_w = -1;
    game_world.level_h = -1;
    FILE *f = size > 0 ? fmemopen(const_cast<uint8_t *>(data), size, "r") : fopen("/dev/null", "r");
    FUZZ_CHECK(f != nullptr);
    // The reader says what it refuses, and warns into a string of its own.
    std::string error, warnings;
    const bool read = game_level_read_params(game_world, f, error, &warnings);
    fclose(f);
    if (!read) {
        FUZZ_CHECK(!error.empty() && error.back() == '\n' && error.find('\n') == error.size() - 1);
        return;
    }
    FUZZ_CHECK(error.empty());
    if (game_world.level_h != -1)
        check_grid(mode, false);
}

// Reads the bytes as a level file in COOP (where the file's diamond count
// stands as it is) from the generator's seed 1; false when refused.
bool read_coop(const void *data, size_t size, std::string &error)
{
    choose(COOP, 1);
    game_world.level = 1;
    game_world.diamonds = -1;
    game_world.level_w = -1;
    game_world.level_h = -1;
    game_random_seed(game_world.random, 1);
    FILE *f = size > 0 ? fmemopen(const_cast<void *>(data), size, "r") : fopen("/dev/null", "r");
    FUZZ_CHECK(f != nullptr);
    std::string warnings;
    const bool read = game_level_read_params(game_world, f, error, &warnings);
    fclose(f);
    return read;
}

// The writer: a file the reader takes, as the format's text reader sees
// it and written out again, loads into the same world (checksum for
// checksum, the generator's draws included) and reads as the same text.
void write_and_read_again(const uint8_t *data, size_t size)
{
    std::string error;
    if (!read_coop(data, size, error) || game_world.level_h < 1)
        return;
    const uint64_t first = world_checksum(game_world);
    const int diamonds = game_world.diamonds;
    const std::string written = level_text_write(level_text_read(std::string((const char *)data, size)));
    FUZZ_CHECK(read_coop(written.data(), written.size(), error));
    FUZZ_CHECK(world_checksum(game_world) == first);
    FUZZ_CHECK(game_world.diamonds == diamonds);
    FUZZ_CHECK(level_text_write(level_text_read(written)) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool catalogue = false;
    if (!catalogue) {
        // The mappack "fz" is listed once; its level 1 is rewritten for
        // every input.
        fuzz_scratch_dir();
        fuzz_write_data_file("levels/fz/level1.lev", "", 0);
        load_mappacks_list();
        catalogue = true;
    }
    test_seed(1);
    int mode = (int)(size % 5);
    int players = 1 + (int)((size / 5) % 4);
    start_one(data, size, mode, players);
    read_one(data, size, RACE, 4);
    write_and_read_again(data, size);
    return 0;
}
