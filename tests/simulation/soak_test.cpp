// Seeded-random soak: random small levels in every mode with one to four
// players holding random keys, many ticks each, and after every tick the
// grid and the player records must agree and nothing outside the level may
// have been written. Some levels lie against the grid's edges, so that the
// sanitizer build catches any read or write past the 512 x 512 layers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/world.h"
#include "support/scenario.h"
#include "support/test_dirs.h"

namespace {

// Where the level lies in the grid.
enum placement {
    PLACE_ORIGIN,      // small level at (0, 0), drawn with its border ring
    PLACE_TOP_LEFT,    // small level at (0, 0) without a ring: touches row 0 and column 0
    PLACE_RIGHT_EDGE,  // 512 columns wide, the map in the last ones, no ring
    PLACE_BOTTOM_EDGE, // 512 rows tall, the map in the last ones, no ring
};

// A private generator, so that the level and the keys do not disturb the
// game's own random sequence (which the game draws from as it plays).
struct soak_random {
    unsigned long long s;
    explicit soak_random(unsigned seed) : s(seed * 2654435761ull + 1) {}
    int next(int n)
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return (int)((s >> 33) % (unsigned long long)n);
    }
};

const char *palette()
{
    // Weighted by repetition.
    return "          ..........====****OOOO  ..**OO"
           "BFMmGSRRii I X+o$%?rnv0123456789jw";
}

std::vector<std::string> random_map(soak_random &r, int w, int h, bool ring)
{
    std::vector<std::string> rows(h, std::string(w, ' '));
    const char *pal = palette();
    int n = (int)std::string(pal).size();
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            rows[y][x] = ring && edge ? '#' : pal[r.next(n)];
        }
    return rows;
}

std::string join(const std::vector<std::string> &rows)
{
    std::string out;
    for (const std::string &row : rows)
        out += row + "\n";
    return out;
}

// The first broken rule after a tick, or an empty string.
std::string check_invariants()
{
    std::ostringstream why;
    int w = game_world.level_w, h = game_world.level_h;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            int c = game_world.map[x][y];
            if (object_lookup(c) == nullptr || c == OBJ_TELEPORTER || c == OBJ_BOMB) {
                why << "cell " << x << "," << y << " holds code " << c << ", which is no base object";
                return why.str();
            }
            if (c != OBJ_PLAYER && c != OBJ_PLAYER_DOOR)
                continue;
            int owners = 0;
            for (int p = 0; p < PLAYERS_MAX; p++) {
                int px, py;
                player_get_position(game_world, p, &px, &py);
                if (px == x && py == y && player_get_dead(game_world, p) == 0)
                    owners++;
            }
            if (owners != 1) {
                why << "cell " << x << "," << y << " holds code " << c << " with " << owners << " living records";
                return why.str();
            }
        }
    }
    for (int p = 0; p < PLAYERS_MAX; p++) {
        if (player_get_dead(game_world, p))
            continue;
        int px, py;
        player_get_position(game_world, p, &px, &py);
        if (px < 0 || py < 0 || px >= w || py >= h) {
            why << "living player " << p << " outside the level at " << px << "," << py;
            return why.str();
        }
        int c = game_world.map[px][py];
        if (c != OBJ_PLAYER && c != OBJ_PLAYER_DOOR) {
            why << "living player " << p << " at " << px << "," << py << " stands on code " << c;
            return why.str();
        }
    }
    // Outside the level every layer stays as the clear left it: zero. The
    // band of three cells beyond the right and bottom edges is where a rule
    // looking two cells ahead would write.
    // (The RACE scratch layer, the last one, is the loader's own.)
    for (int l = 0; l < WORLD_LAYERS - 1; l++) {
        for (int x = 0; x < w + 3 && x < GRID_SIZE; x++)
            for (int y = h; y < h + 3 && y < GRID_SIZE; y++)
                if (world_layer_get(game_world, l, x, y) != 0) {
                    why << "layer " << l << " written below the level at " << x << "," << y << ": " << world_layer_get(game_world, l, x, y);
                    return why.str();
                }
        for (int x = w; x < w + 3 && x < GRID_SIZE; x++)
            for (int y = 0; y < h && y < GRID_SIZE; y++)
                if (world_layer_get(game_world, l, x, y) != 0) {
                    why << "layer " << l << " written right of the level at " << x << "," << y << ": " << world_layer_get(game_world, l, x, y);
                    return why.str();
                }
    }
    return std::string();
}

struct soak_case {
    int mode;
    placement place;
    int runs;
    int ticks;
};

class Soak : public ::testing::TestWithParam<soak_case> {
protected:
    void SetUp() override
    {
        // A finished level loads the next one from a real mappack.
        const char *level = "diamonds 3\nlevel 1\n##########\n#E.*.E..X#\n#.O.....*#\n#E...*.E.#\n##########\n";
        dir_.write("levels/soak/level1.lev", level);
        dir_.write("levels/soak/level2.lev", level);
        load_mappacks_list();
        setMenuMappackID(0);
    }
    scoped_data_dir dir_;
};

TEST_P(Soak, GridAndPlayersStayInStep)
{
    const soak_case &c = GetParam();
    const char holds[] = ".!URDLurdl";
    long total_ticks = 0;
    for (int run = 0; run < c.runs; run++) {
        unsigned seed = 1000u * (unsigned)c.mode + 100000u * (unsigned)c.place + (unsigned)run + 1;
        soak_random r(seed);
        bool race = c.mode == RACE && c.place == PLACE_ORIGIN;
        int mw = 5 + r.next(race ? 20 : 26);
        int mh = 4 + r.next(12);
        bool ring = c.place == PLACE_ORIGIN;
        std::vector<std::string> rows = random_map(r, mw, mh, ring);

        scenario_options o;
        o.mode = c.mode;
        o.seed = seed;
        o.cheats = r.next(4) == 0;
        o.godmode = r.next(8) == 0;
        o.skip_freeze = r.next(3) != 0;
        o.diamonds = r.next(4);
        int players = 1 + r.next(4);
        o.players = players;
        if (race) {
            o.race_replicate = true;
            int x = 1 + r.next(mw - 2), y = 1 + r.next(mh - 2);
            rows[y][x] = o.skip_freeze ? 'a' : 'P';
        } else {
            for (int p = 0; p < players; p++) {
                int x, y;
                do {
                    x = (ring ? 1 : 0) + r.next(mw - (ring ? 2 : 0));
                    y = (ring ? 1 : 0) + r.next(mh - (ring ? 2 : 0));
                } while (std::string("abcdPQTU").find(rows[y][x]) != std::string::npos);
                rows[y][x] = o.skip_freeze ? "abcd"[p] : "PQTU"[p];
            }
        }
        if (c.place == PLACE_RIGHT_EDGE) {
            o.origin_x = GRID_SIZE - mw;
            o.level_w = GRID_SIZE;
        } else if (c.place == PLACE_BOTTOM_EDGE) {
            o.origin_y = GRID_SIZE - mh;
            o.level_h = GRID_SIZE;
        }
        std::string map = join(rows);
        scenario_load(map, o);
        ASSERT_FALSE(HasFailure()) << map;
        game_world.level = 1;
        std::string why = check_invariants();
        ASSERT_EQ(why, "") << "seed " << seed << " before the first tick\n" << map;

        for (int tick = 0; tick < c.ticks; tick++) {
            for (int p = 0; p < players; p++) {
                if (r.next(10) < 3)
                    scenario_hold(p, holds[r.next(10)]);
                if (r.next(40) == 0)
                    scenario_select_item(p, r.next(o.cheats ? PLAYER_ITEMS : 3));
            }
            int end = scenario_tick();
            total_ticks++;
            if (end == TICK_LEVEL_FINISHED || end == -1)
                break;  // a new level from the mappack: this run is over
            why = check_invariants();
            ASSERT_EQ(why, "") << "seed " << seed << " tick " << tick + 1 << " mode " << c.mode << "\nstart:\n"
                               << map << "now:\n" << scenario_map_window(o.origin_x, o.origin_y, race ? 4 * mw : mw, mh);
        }
    }
    EXPECT_GT(total_ticks, (long)c.runs * c.ticks / 4);
}

const soak_case soak_cases[] = {
    {VERSUS, PLACE_ORIGIN, 120, 300},     {COOP, PLACE_ORIGIN, 120, 300},
    {SPEEDRUN, PLACE_ORIGIN, 120, 300},   {RACE, PLACE_ORIGIN, 120, 300},
    {BOMBERDASH, PLACE_ORIGIN, 120, 300}, {VERSUS, PLACE_TOP_LEFT, 80, 300},
    {BOMBERDASH, PLACE_TOP_LEFT, 80, 300}, {COOP, PLACE_RIGHT_EDGE, 20, 200},
    {BOMBERDASH, PLACE_RIGHT_EDGE, 20, 200}, {VERSUS, PLACE_BOTTOM_EDGE, 20, 200},
    {SPEEDRUN, PLACE_BOTTOM_EDGE, 20, 200},
};

std::string soak_name(const ::testing::TestParamInfo<soak_case> &i)
{
    static const char *modes[] = {"Versus", "Coop", "Speedrun", "Race", "Bomberdash"};
    static const char *places[] = {"Ringed", "TopLeftEdge", "RightEdge", "BottomEdge"};
    return std::string(modes[i.param.mode]) + places[i.param.place];
}

INSTANTIATE_TEST_SUITE_P(Simulation, Soak, ::testing::ValuesIn(soak_cases), soak_name);

}  // namespace
