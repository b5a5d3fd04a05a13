// Scenario harness: a level drawn as ASCII, the keys each player holds in
// each tick, and the map expected after the ticks, compared as ASCII so a
// failure prints both maps side by side.
//
//   scenario_load(R"(
//       #######
//       #a.O  #
//       #######)", scenario_options{});
//   scenario_play({"RR"});                 // player 0 holds right for 2 ticks
//   EXPECT_SCENARIO_MAP(R"(
//       #######
//       #  aO #
//       #######)");
//
// The map text: blank lines at its start and end are dropped, and so is the
// indentation common to all rows; every row is padded on the right with
// OBJ_OUTSIDE ('w') to the longest row. No outer ring is added: draw the
// border yourself. Cells are (column, row), (0, 0) top left.
//
// Characters (level-file characters first, test-only ones below; the
// level-file ones and '+' 'o' '$' '%' '?' 'r' 'n' 'v' are the level
// format's, engine/level_format/level_chars.h):
//
//   '#' OBJ_BORDER              ' ' OBJ_FREE               '.' OBJ_DIRT
//   '=' OBJ_WALL                '*' OBJ_DIAMOND (colour 0) 'O' OBJ_BOULDER
//   'E' OBJ_ENTRY               'X' OBJ_EXIT               'w' OBJ_OUTSIDE
//   'B' OBJ_MONSTER_B (heading 3, left)    'F' OBJ_MONSTER_F (heading 1, right)
//   'M' OBJ_MONSTER_M (heading 3, left)    'm' OBJ_MONSTER_SMALL_M (heading 1)
//   'G' OBJ_DIAMOND_GENERATOR (amount 30)  'S' OBJ_BOULDER_GENERATOR (amount 30)
//   'R' OBJ_MOWER (state 0, held by nobody: holder 1000)
//   '0'..'9' teleporter of that state over OBJ_FREE; a teleporter record is
//           appended in row-major order, as the level loader does
//   'I' lit bomb (fuse 1, no owner) over OBJ_OUTSIDE
//   'i' lying bomb (fuse 0) over OBJ_FREE
//
// Test-only characters:
//
//   'a' 'b' 'c' 'd'  OBJ_PLAYER of player 0, 1, 2, 3 (player_init there)
//   'P' 'Q' 'T' 'U'  OBJ_PLAYER_DOOR of player 0, 1, 2, 3 (player_init there)
//   '+' OBJ_FALLING_DIAMOND (colour 0)     'o' OBJ_FALLING_BOULDER
//   '$' OBJ_EXPLOSION_1 (leaves a diamond) '%' OBJ_EXPLOSION_2 (leaves floor)
//   '?' OBJ_EXPLOSION_ITEM
//   'r' OBJ_ITEM_BOMBRANGE   'n' OBJ_ITEM_MAX_BOMBS   'v' OBJ_ITEM_INVULNERABLE
//   'j' lit bomb (fuse 1, no owner) over OBJ_FREE
//   '~' (output only) a code that has no character
//   '&' / '^' (output only) OBJ_PLAYER / OBJ_PLAYER_DOOR with no living
//           player record at that cell
//
// The map drawn back (scenario_map) shows the base layer by these
// characters; an OBJ_FREE cell shows its teleporter digit, else 'i' / 'j'
// for a lying / lit bomb in layer 3; an OBJ_OUTSIDE cell with a bomb shows
// 'I'. Anything else under a base object (a bomb under a player, a
// teleporter under a boulder) is not drawn: read the layers directly.
//
// scenario_load also: clears the grid; sets the menu's and the game's mode,
// the number of players (the highest player index drawn + 1 unless given),
// the diamond target and the switches; clears the total scores; marks all
// four player records dead, sets their default keys and initialises every
// drawn player at its cell (view on the cell); seeds rand; skips the
// start-of-level freeze unless told not to (frame := 60); clears the
// edge recorder; and puts a recorder in place of the level reload: a tick
// that finds nobody left
// returns TICK_RELOADED and counts the reload (scenario_reloads()), but the
// level goes on as it stands, with its frames counted, so a map without
// players runs on. (Put game_level_reload back into game_tick_reload_level
// for a real reload.)
#ifndef KORVADEL_TEST_SCENARIO_H
#define KORVADEL_TEST_SCENARIO_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects.h"

struct scenario_options {
    int mode = VERSUS;
    int players = 0;         // players_num; 0 = highest player drawn + 1 (at least 1)
    int diamonds = 1;        // diamonds
    bool skip_freeze = true; // frame := 60, else 0
    unsigned seed = 1;       // the generator's seed
    int debug = 0;           // the switches, as the configuration file gives them
    int cheats = 0;
    int godmode = 0;
    // In RACE mode: the map is one copy and is replicated four times side by
    // side as the loader does (teleporter states + 100 per copy, records at
    // +100 per copy, teleporters_num 500, diamonds of copy n colour n). A
    // player character then marks the single entry: copy n gets player n
    // there, or OBJ_DIRT for copies without a player.
    bool race_replicate = false;
    // Where the map's top-left cell lands in the grid, and the level size
    // (0 = just large enough for the map). Cells of the level not covered by
    // the map are OBJ_FREE. Lets a test put a map against the grid's edge.
    int origin_x = 0;
    int origin_y = 0;
    int level_w = 0;
    int level_h = 0;
};

// The options of a level as large as the grid, the map's top-left cell at
// (x, y) in it.
scenario_options scenario_in_grid(int x, int y);

// Sets up the level; reports a test failure for an unknown character.
void scenario_load(const std::string &map, const scenario_options &options = scenario_options());

// The level as ASCII, one row per line, rows joined by '\n' (no trailing one).
std::string scenario_map();
// A window of the grid (x, y, w, h), same characters; cells outside the grid
// are drawn as '#'.
std::string scenario_map_window(int x, int y, int w, int h);
// The map text normalised as scenario_load reads it (for comparisons).
std::string scenario_normalise(const std::string &map);

// Held keys, through the player's bindings (player_keypress and
// player_keydepress with the default keys): hold is one character
//   '.' nothing   'U' 'R' 'D' 'L' a direction
//   '!' DIG alone 'u' 'r' 'd' 'l' a direction with DIG held
// Holding stays until changed.
void scenario_hold(int p, char hold);
// Selects item index of p's item list with the previous/next item keys.
void scenario_select_item(int p, int index);

// One tick as the play loop runs it, with the input step left out: begin,
// simulate, and the two frames' glide and frame count when it went on (or
// the reload was only recorded); the restart point after a finish or a real
// reload. Returns the tick_end value, or -1 when the mappack was over.
int scenario_tick();
// n ticks with the keys as they are; stops early after a finished level, a
// real reload or the end of the mappack, and returns the last tick's value.
int scenario_run(int n);
// One tick per character position: before tick k each player p holds
// keys[p][k] (a string shorter than the longest keeps its last hold; an
// empty one holds nothing). Stops early like scenario_run.
int scenario_play(const std::vector<std::string> &keys);

// Level reloads the tick asked for since scenario_load.
int scenario_reloads();
// Ticks run since scenario_load.
int scenario_ticks();

// Side-by-side comparison of the current map with the expected one.
::testing::AssertionResult scenario_map_is(const std::string &expected);
::testing::AssertionResult scenario_window_is(int x, int y, const std::string &expected);

#define EXPECT_SCENARIO_MAP(expected) EXPECT_TRUE(scenario_map_is(expected))
#define ASSERT_SCENARIO_MAP(expected) ASSERT_TRUE(scenario_map_is(expected))

// The character a code is drawn with ('~' for none).
char scenario_char(int code);

#endif
