// Scenario harness; see scenario.h.
#include "support/scenario.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/level_format/level_chars.h"
#include "engine/menu_state.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/edge_record.h"
#include "support/seed.h"

namespace {

// Both counters start again at 0 with every completed scenario_load.
int reload_calls = 0;
int tick_count = 0;
// What scenario_hold last set for each player, '.' for nothing. It is compared with the next
// request so that only changed directions send key events.
char held[PLAYERS_MAX] = {'.', '.', '.', '.'};

// Leaves the world as it is and reports success. Its address serves as a mark too: scenario_tick
// and stops compare the hook with it to tell a recorded reload from a real one.
bool record_reload(world &) { reload_calls++; return true; }

struct placed_player {
    int p;
    int x;
    int y;
    bool door;
};

// Turns an indented raw string into a rectangle of cells: blank rows at both ends go, the indent
// common to the rows is cut, and short rows are filled up.
std::vector<std::string> split_rows(const std::string &map)
{
    std::vector<std::string> rows;
    std::string row;
    std::istringstream in(map);
    while (std::getline(in, row)) {
        if (!row.empty() && row.back() == '\r')
            row.pop_back();
        rows.push_back(row);
    }
    auto blank = [](const std::string &r) { return r.find_first_not_of(" \t") == std::string::npos; };
    while (!rows.empty() && blank(rows.front()))
        rows.erase(rows.begin());
    while (!rows.empty() && blank(rows.back()))
        rows.pop_back();
    // The smallest count of leading spaces over the rows. A blank row in the middle counts with
    // its own length, so a wholly empty one makes the indent 0 and keeps the spaces of the others.
    size_t indent = std::string::npos;
    for (const std::string &r : rows) {
        size_t lead = r.find_first_not_of(' ');
        if (lead == std::string::npos)
            lead = r.size();
        indent = std::min(indent, lead);
    }
    size_t width = 0;
    for (std::string &r : rows) {
        r = indent == std::string::npos || indent >= r.size() ? std::string() : r.substr(indent);
        width = std::max(width, r.size());
    }
    // Filled with 'w', the outside of the level, not with free cells: "#a" under "####" becomes
    // "#aww". Free cells at the end of a row must therefore be closed by a wall or a longer
    // drawing.
    for (std::string &r : rows)
        r.resize(width, 'w');
    return rows;
}

// The base code a character draws, -1 for an unknown one: the level
// file's characters and the drawn ones by the level format, then the
// harness's own.
int char_code(char ch)
{
    // The level format is asked first, so a letter below has its harness meaning only if neither
    // table of the format knows it.
    if (const level_char *e = level_char_of(ch))
        return e->code;
    const int drawn = level_drawn_code_of(ch);
    if (drawn >= 0)
        return drawn;
    switch (ch) {
    case 'j': return OBJ_FREE;
    case 'a': case 'b': case 'c': case 'd': return OBJ_PLAYER;
    case 'P': case 'Q': case 'T': case 'U': return OBJ_PLAYER_DOOR;
    default: return -1;
    }
}

// Gives the player number 0 to 3 for a player or a door letter, 'b' and 'Q' both being 1. The test
// for a zero character is needed because strchr would find the terminator and return 4.
int player_of_char(char ch)
{
    const char *players = "abcd";
    const char *doors = "PQTU";
    if (const char *f = ch ? strchr(players, ch) : nullptr)
        return (int)(f - players);
    if (const char *f = ch ? strchr(doors, ch) : nullptr)
        return (int)(f - doors);
    return -1;
}

// Writes one map character into cell (x, y) of the grid: a level file's
// character as the loader puts it (diamonds in colour 0), teleporters with
// their records in reading order.
void put_cell(int x, int y, char ch)
{
    game_world.map[x][y] = char_code(ch);
    game_world.map_state[x][y] = 0;
    if (const level_char *e = level_char_of(ch)) {
        level_char_put(game_world, x, y, ch, 0);
        // With the list full the cell still becomes a teleporter, but gets no record.
        if ((e->traits & LEVEL_CHAR_TELEPORTER) && game_world.teleporters_num < TELEPORTERS_MAX) {
            teleporter_record &t = game_world.teleporters[game_world.teleporters_num++];
            t.x = x;
            t.y = y;
            t.state = ch - '0';
        }
    } else if (ch == 'j') {
        // A bomb on layer 3 over a free cell, with state 1. cell_char prints it as 'j' again,
        // while state 0 prints as 'i'.
        game_world.map_layer3[x][y] = OBJ_BOMB;
        game_world.map_state_layer3[x][y] = 1;
    }
}

char cell_char(int x, int y)
{
    // Cells beyond the grid read as wall, so a window may reach over its edge.
    if (!grid_inside(x, y))
        return '#';
    int code = game_world.map[x][y];
    if (code == OBJ_PLAYER || code == OBJ_PLAYER_DOOR) {
        // The map knows only that a player is here, so the letter comes from the player records.
        // Dead players are passed over, as their old position may be the same cell; if two living
        // ones match, the lower number wins.
        for (int p = 0; p < PLAYERS_MAX; p++) {
            int px, py;
            player_get_position(game_world, p, &px, &py);
            if (px == x && py == y && player_get_dead(game_world, p) == 0)
                return code == OBJ_PLAYER ? "abcd"[p] : "PQTU"[p];
        }
        return code == OBJ_PLAYER ? '&' : '^';  // no living record there
    }
    if (code == OBJ_FREE) {
        if (game_world.map_layer2[x][y] == OBJ_TELEPORTER) {
            // Race copies add 100 per copy to the state. The remainder brings the drawn digit
            // back: 203 in copy 2 prints as '3'.
            int s = game_world.map_state_layer2[x][y] % 100;
            if (s >= 0 && s <= 9)
                return (char)('0' + s);
        }
        if (game_world.map_layer3[x][y] == OBJ_BOMB)
            return game_world.map_state_layer3[x][y] == 0 ? 'i' : 'j';
        return ' ';
    }
    if (code == OBJ_OUTSIDE)
        return game_world.map_layer3[x][y] == OBJ_BOMB ? 'I' : 'w';
    return scenario_char(code);
}

}  // namespace

char scenario_char(int code)
{
    if (const char c = level_char_of_code(code))
        return c;
    if (const char c = level_drawn_char_of(code))
        return c;
    return '~';
}

std::string scenario_normalise(const std::string &map)
{
    std::string out;
    for (const std::string &r : split_rows(map)) {
        if (!out.empty())
            out += '\n';
        out += r;
    }
    return out;
}

// The level takes up the whole grid with the map placed at (x, y). scenario_load fills the rest
// with free cells, so things can leave the drawn part.
scenario_options scenario_in_grid(int x, int y)
{
    scenario_options o;
    o.origin_x = x;
    o.origin_y = y;
    o.level_w = GRID_SIZE;
    o.level_h = GRID_SIZE;
    return o;
}

// Builds the world in a fixed order: clear, size, cells, race copies, players, then counters and
// seed. A map that does not fit is reported and leaves the function before any cell is written, so
// the later steps are not done.
void scenario_load(const std::string &map, const scenario_options &o)
{
    configfile_set_switches(o.debug, o.cheats, 0, o.godmode);
    setMenuGamemodeID(o.mode);
    game_world.mode_ID = o.mode;
    world_clear(game_world);
    memset(game_world.monster_AI_disabled, 0, sizeof game_world.monster_AI_disabled);

    std::vector<std::string> rows = split_rows(map);
    int map_h = (int)rows.size();
    int map_w = map_h ? (int)rows[0].size() : 0;
    bool race = o.race_replicate && o.mode == RACE;
    int ox = race ? 0 : o.origin_x;
    int oy = race ? 0 : o.origin_y;
    // A level size of 0 means just large enough for the map: with origin 2 and a map 6 wide the
    // level is 8 wide. A replicated race ignores origin and size and lays four copies side by
    // side.
    game_world.level_w = race ? 4 * map_w : (o.level_w ? o.level_w : ox + map_w);
    game_world.level_h = race ? map_h : (o.level_h ? o.level_h : oy + map_h);
    if (game_world.level_w > GRID_SIZE || game_world.level_h > GRID_SIZE || ox < 0 || oy < 0 ||
        ox + map_w > GRID_SIZE || oy + map_h > GRID_SIZE) {
        ADD_FAILURE() << "scenario does not fit into the grid";
        return;
    }
    for (int x = 0; x < game_world.level_w; x++)
        for (int y = 0; y < game_world.level_h; y++)
            game_world.map[x][y] = OBJ_FREE;

    std::vector<placed_player> placed;
    for (int y = 0; y < map_h; y++) {
        for (int x = 0; x < map_w; x++) {
            char ch = rows[y][x];
            if (char_code(ch) < 0) {
                ADD_FAILURE() << "unknown scenario character '" << ch << "' at " << x << "," << y;
                // Put as wall after the report, so loading goes on and a single run names all the
                // unknown characters. put_cell thus never gets a code of -1.
                ch = '#';
            }
            put_cell(ox + x, oy + y, ch);
            int p = player_of_char(ch);
            if (p >= 0)
                placed.push_back({p, ox + x, oy + y, game_world.map[ox + x][oy + y] == OBJ_PLAYER_DOOR});
        }
    }

    int highest = 0;
    for (const placed_player &pp : placed)
        highest = std::max(highest, pp.p + 1);
    // Without an explicit number, the highest letter decides: a map with only 'c' gives three
    // players, of whom the first two stay dead. A map without letters gives one.
    game_world.players_num = o.players > 0 ? o.players : std::max(1, highest);
    game_world.diamonds = o.diamonds;

    if (race) {
        int records = game_world.teleporters_num;
        for (int n = 1; n < 4; n++) {
            for (int x = 0; x < map_w; x++) {
                for (int y = 0; y < map_h; y++) {
                    int code = game_world.map[x][y];
                    int dx = x + n * map_w;
                    game_world.map[dx][y] = code;
                    // Diamonds take the number of their copy as colour; put_cell gave those of
                    // copy 0 colour 0.
                    game_world.map_state[dx][y] = code == OBJ_DIAMOND ? n : 0;
                    game_world.map_generate_amount[dx][y] = game_world.map_generate_amount[x][y];
                    game_world.map_layer2[dx][y] = game_world.map_layer2[x][y];
                    game_world.map_state_layer2[dx][y] =
                        game_world.map_layer2[x][y] == OBJ_TELEPORTER ? game_world.map_state_layer2[x][y] + 100 * n : 0;
                    if (code == OBJ_MOWER)
                        game_world.map_object_hold_by_player[dx][y] = 1000;
                }
            }
            // Copy n owns the record slots from 100 * n on, so at most 100 records are copied;
            // more would run into the next copy's slots. Record 1 of copy 2 lies in slot 201.
            for (int t = 0; t < records && t < 100; t++) {
                game_world.teleporters[t + 100 * n].x = game_world.teleporters[t].x + n * map_w;
                game_world.teleporters[t + 100 * n].y = game_world.teleporters[t].y;
                game_world.teleporters[t + 100 * n].state = game_world.teleporters[t].state + 100 * n;
            }
        }
        // A count over the slots, with the unused ones between the copies included: copy 3 can
        // reach up to slot 399.
        game_world.teleporters_num = 500;
        // The single entry: player n in copy n, earth in the copies nobody plays.
        std::vector<placed_player> entries = placed;
        // Only the first entry in reading order counts. In a map 10 wide with the entry in column
        // 1 and two players, they start in columns 1 and 11, and columns 21 and 31 become earth.
        placed.clear();
        if (!entries.empty()) {
            const placed_player &e = entries.front();
            for (int n = 0; n < 4; n++) {
                int x = e.x + n * map_w;
                if (n < game_world.players_num) {
                    game_world.map[x][e.y] = e.door ? OBJ_PLAYER_DOOR : OBJ_PLAYER;
                    placed.push_back({n, x, e.y, e.door});
                } else {
                    game_world.map[x][e.y] = OBJ_DIRT;
                }
            }
        }
    }

    player_null_score(game_world);
    // All players are made dead first and only the placed ones are started afterwards, so nobody
    // from an earlier scenario lives on. The default keys and the empty held go together:
    // scenario_hold assumes that nothing is pressed.
    for (int p = 0; p < PLAYERS_MAX; p++) {
        player_dead(game_world, p);
        player_set_default_keys(p);
        held[p] = '.';
    }
    for (const placed_player &pp : placed)
        player_init(game_world, pp.p, pp.x, pp.y, pp.x, pp.y);

    game_world.mappack_end_reaced = 0;
    game_tick_restart(game_world);
    // A test that wants another reload must install it after loading, as this line replaces it.
    game_tick_reload_level = record_reload;
    reload_calls = 0;
    tick_count = 0;
    game_world.frame = o.skip_freeze ? 60 : 0;
    // Seeded after the world is built, so the first draw of the first tick is the first one of the
    // seed. Tests that search for a seed by its first draw depend on this.
    test_seed(o.seed);
    edge_record_clear();
}

std::string scenario_map_window(int x0, int y0, int w, int h)
{
    std::string out;
    for (int y = y0; y < y0 + h; y++) {
        if (y != y0)
            out += '\n';
        for (int x = x0; x < x0 + w; x++)
            out += cell_char(x, y);
    }
    return out;
}

std::string scenario_map() { return scenario_map_window(0, 0, game_world.level_w, game_world.level_h); }

// A capital letter walks, a small one walks and digs, '!' digs on the spot and '.' lets go of
// everything. The keys stay down until the next call for this player.
void scenario_hold(int p, char hold)
{
    int up, right, down, left, dig, prev, next;
    player_get_keys(p, &up, &right, &down, &left, &dig, &prev, &next);
    auto dir_key = [&](char c) {
        switch (c) {
        case 'U': case 'u': return up;
        case 'R': case 'r': return right;
        case 'D': case 'd': return down;
        case 'L': case 'l': return left;
        default: return -1;
        }
    };
    auto digs = [](char c) { return c == '!' || (c >= 'a' && c <= 'z'); };
    // The zero character needs its own test, because strchr finds it at the end of the string.
    if (!strchr(".!URDLurdl", hold) || hold == 0) {
        ADD_FAILURE() << "unknown hold '" << hold << "'";
        return;
    }
    char was = held[p];
    int old_key = dir_key(was);
    int new_key = dir_key(hold);
    // The old direction is released before the new one is pressed. From 'R' to 'r' the direction
    // key is the same and only the dig key is pressed.
    if (old_key != new_key) {
        if (old_key >= 0)
            player_keydepress(game_world, old_key);
        if (new_key >= 0)
            player_keypress(game_world, new_key);
    }
    // Unlike a direction, digging is pressed anew on each call that asks for it, and released once
    // when it ends.
    if (digs(hold))
        player_keypress(game_world, dig);
    else if (digs(was))
        player_keydepress(game_world, dig);
    held[p] = hold;
}

void scenario_select_item(int p, int index)
{
    int up, right, down, left, dig, prev, next;
    player_get_keys(p, &up, &right, &down, &left, &dig, &prev, &next);
    // Goes back to index 0 first, so that the steps forward can be counted from there. The bound
    // ends the loop even if the index never gets to 0.
    for (int i = 0; i < PLAYER_ITEMS && player_get_active_item_index(game_world, p) > 0; i++)
        player_keypress(game_world, prev);
    for (int i = 0; i < index; i++)
        player_keypress(game_world, next);
    if (player_get_active_item_index(game_world, p) != index)
        ADD_FAILURE() << "player " << p << " cannot select item " << index;
}

int scenario_tick()
{
    tick_count++;
    // The tick ends here with -1, before anything is simulated, though it is already counted.
    if (game_tick_begin(game_world))
        return -1;
    int end = game_tick_simulate(game_world);
    game_tick_sounds_play(game_world);
    // A reload that was only recorded leaves the level as it stands: it goes
    // on with its frames, so maps without players run on.
    bool recorded = end == TICK_RELOADED && game_tick_reload_level == record_reload;
    if (end == TICK_GO_ON || recorded) {
        // One tick has two frames; the flag marks the first, and each glide is closed by its
        // frame_done.
        for (int f = 0; f < 2; f++) {
            game_tick_frame_glide(game_world, f == 0);
            game_tick_frame_done(game_world);
        }
    } else {
        game_tick_restart(game_world);
    }
    return end;
}

// Does a run stop after a tick that ended this way?
static bool stops(int end)
{
    if (end == TICK_GO_ON)
        return false;
    return !(end == TICK_RELOADED && game_tick_reload_level == record_reload);
}

// Returns how the last tick ended, TICK_GO_ON if n is 0. Recorded reloads do not stop the run;
// those of earlier ticks show only in scenario_reloads.
int scenario_run(int n)
{
    int end = TICK_GO_ON;
    for (int i = 0; i < n; i++) {
        end = scenario_tick();
        if (stops(end))
            break;
    }
    return end;
}

// One string per player, one character per tick. The longest string sets the number of ticks and
// shorter ones repeat their last character: with {"R", "DD."} the first player holds R for three
// ticks. What is held at the end stays held for a following scenario_run.
int scenario_play(const std::vector<std::string> &keys)
{
    size_t ticks = 0;
    for (const std::string &k : keys)
        ticks = std::max(ticks, k.size());
    int end = TICK_GO_ON;
    for (size_t t = 0; t < ticks; t++) {
        for (size_t p = 0; p < keys.size() && p < PLAYERS_MAX; p++) {
            const std::string &k = keys[p];
            scenario_hold((int)p, k.empty() ? '.' : k[std::min(t, k.size() - 1)]);
        }
        end = scenario_tick();
        if (stops(end))
            break;
    }
    return end;
}

int scenario_reloads() { return reload_calls; }
int scenario_ticks() { return tick_count; }

static ::testing::AssertionResult compare(const std::string &actual, const std::string &expected_raw)
{
    // Only the expected map is normalised; the actual one already comes as plain rows.
    std::string expected = scenario_normalise(expected_raw);
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::vector<std::string> a, e;
    std::istringstream ia(actual), ie(expected);
    for (std::string r; std::getline(ia, r);)
        a.push_back(r);
    for (std::string r; std::getline(ie, r);)
        e.push_back(r);
    // Never below 8, the length of the heading "expected", so the padding counts below cannot go
    // negative.
    size_t width = 8;
    for (const std::string &r : e)
        width = std::max(width, r.size());
    std::ostringstream out;
    out << "map after " << tick_count << " tick(s) differs ('<' marks rows that differ)\n";
    out << "  " << std::string("expected") << std::string(width - 8 + 3, ' ') << "actual\n";
    size_t rows = std::max(a.size(), e.size());
    for (size_t i = 0; i < rows; i++) {
        std::string er = i < e.size() ? e[i] : "";
        std::string ar = i < a.size() ? a[i] : "";
        out << (er == ar ? "  " : "< ") << er << std::string(width - er.size(), ' ') << " | " << ar << "\n";
    }
    return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult scenario_map_is(const std::string &expected) { return compare(scenario_map(), expected); }

::testing::AssertionResult scenario_window_is(int x, int y, const std::string &expected)
{
    // The drawing sets the size of the window, so only the cells it covers are compared.
    std::vector<std::string> rows = split_rows(expected);
    int h = (int)rows.size();
    int w = h ? (int)rows[0].size() : 0;
    return compare(scenario_map_window(x, y, w, h), expected);
}
