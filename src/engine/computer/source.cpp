// The computer players as a source of a tick's input: one view of the world
// per tick, then each computer seat in turn decides its record.
#include "engine/computer/computer.h"

#include <algorithm>

#include "engine/computer/mind.h"
#include "engine/computer/view.h"
#include "engine/game.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"

namespace {

const computer_traits traits_table[COMPUTER_STRENGTHS] = {
    // react hesitate blunder sees margin zone attack nodes
    {1, 0, 0, 31, 3, 12, 12, 40000},   // (a person's seat: never used)
    {2, 60, 40, 3, 0, 0, 3, 6000},     // EASY
    {1, 10, 5, 8, 1, 10, 6, 20000},    // NORMAL
    {1, 0, 0, 31, 3, 30, 12, 40000},   // HARD
    {1, 0, 0, 31, 3, 30, 12, 40000},   // EXPERT
};

// How far around the computer players the view reaches, and how many ticks
// it follows falling things and monsters at most.
const int view_reach = 40;
// A level of at most this many cells is seen whole.
const int whole_level_cells = 128 * 128;
const int sim_ticks_max = 12;
// Ticks without moving after which it takes any safe step.
const int stuck_ticks = 40;

computer_mind minds[PLAYERS_MAX];
computer_view shared_view;
int last_frame = -1;
uint32_t last_seed = 0;
bool started = false;

uint32_t extra_seed = 0;

int clamp_strength(int s) { return s < COMPUTER_EASY ? COMPUTER_EASY : (s > COMPUTER_EXPERT ? COMPUTER_EXPERT : s); }

int sim_ticks_for(int strength) { return std::min(traits_table[clamp_strength(strength)].sees, sim_ticks_max); }

// The rectangle around the given players, clipped to the level.
void build_view(computer_view &v, const int *seats, int count, int ticks)
{
    int x0 = GRID_SIZE, y0 = GRID_SIZE, x1 = -1, y1 = -1;
    for (int i = 0; i < count; i++) {
        int x, y;
        player_get_position(seats[i], &x, &y);
        x0 = std::min(x0, x - view_reach);
        y0 = std::min(y0, y - view_reach);
        x1 = std::max(x1, x + view_reach);
        y1 = std::max(y1, y + view_reach);
    }
    if ((long)game_world.level_w * game_world.level_h <= whole_level_cells) {
        x0 = y0 = 0;
        x1 = game_world.level_w - 1;
        y1 = game_world.level_h - 1;
    }
    if (x1 < 0) {
        x0 = y0 = 0;
        x1 = y1 = -1;
    }
    view_build(v, x0, y0, x1 - x0 + 1, y1 - y0 + 1, ticks);
}

input_record decide(int p, int strength, const computer_view &v)
{
    strength = clamp_strength(strength);
    const computer_traits &tr = traits_table[strength];
    computer_mind &m = minds[p];
    uint8_t item = game_world.mode_ID == BOMBERDASH ? 1 : 0;
    input_record still = {0, 0, item};
    int x, y;
    player_get_position(p, &x, &y);
    if (player_get_dead(p) || grid_get(game_world.map, x, y) != OBJ_PLAYER || game_world.frame <= 59) {
        m.last = still;
        return still;
    }
    if (x == m.last_x && y == m.last_y) {
        m.still++;
    } else {
        m.still = 0;
        m.last_x = x;
        m.last_y = y;
    }
    // A slow player thinks a while between two steps.
    if (m.wait > 0) {
        m.wait--;
        m.last = still;
        return still;
    }
    computer_turn t;
    t.p = p;
    t.x = x;
    t.y = y;
    t.traits = &tr;
    t.mind = &m;
    t.view = &v;
    t.blind = m.rng.chance(tr.blunder);
    t.rules.sees = t.blind ? 1u : (tr.sees >= 31 ? 0xffffffffu : (2u << tr.sees) - 1u);
    t.rules.margin_cost = tr.margin_cost;
    t.rules.zone_cost = tr.zone_cost;
    t.rules.max_nodes = tr.max_nodes;
    t.rules.holds_nothing = player_get_holds_object(p) == 0;
    t.rules.dirt_cost = 1;
    if (m.rng.chance(tr.hesitate)) {
        m.last = still;
        return still;
    }
    input_record rec;
    if (m.wander_ticks > 0) {
        m.wander_ticks--;
        rec = {(uint8_t)m.wander_dir, 0, item};
        int nx = x + search_dx[m.wander_dir], ny = y + search_dy[m.wander_dir];
        if ((search_lethal(v, t.rules, nx, ny) & 2u) != 0)
            rec.dir = 0;
    } else {
        rec = game_world.mode_ID == BOMBERDASH ? computer_bomber(t) : computer_collect(t);
        rec.item = item;
        if (m.still >= stuck_ticks) {
            int d = computer_any_safe_step(t);
            if (d != 0) {
                m.wander_dir = d;
                m.wander_ticks = 1 + m.rng.below(4);
                rec = {(uint8_t)d, 0, item};
            }
            m.still = 0;
        }
    }
    m.last = rec;
    m.wait = tr.react - 1;
    return rec;
}

}  // namespace

const computer_traits &computer_traits_of(int strength) { return traits_table[clamp_strength(strength)]; }

void computer_begin_level(uint32_t seed)
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        minds[p] = computer_mind();
        minds[p].rng.seed(seed ^ extra_seed * 0x85ebca6bu, p);
    }
    for (int &c : computer_claims)
        c = -1;
    last_seed = seed;
    started = true;
}

void computer_set_seed(uint32_t seed)
{
    extra_seed = seed;
    started = false;
}

static void notice_level_start()
{
    uint32_t seed = tape_active() ? tape_current().seed : (uint32_t)game_world.level;
    if (!started || game_world.frame < last_frame || seed != last_seed)
        computer_begin_level(seed);
    last_frame = game_world.frame;
}

input_record computer_decide(int p, int strength)
{
    notice_level_start();
    int seats[1] = {p};
    build_view(shared_view, seats, 1, sim_ticks_for(strength));
    return decide(p, strength, shared_view);
}

int computer_fill(tick_input *in)
{
    int seats[PLAYERS_MAX], count = 0, ticks = 0;
    for (int p = 0; p < PLAYERS_MAX; p++)
        if (computer_plays(p)) {
            seats[count++] = p;
            ticks = std::max(ticks, sim_ticks_for(computer_seat(p)));
        }
    if (count == 0)
        return 1;
    notice_level_start();
    build_view(shared_view, seats, count, ticks);
    for (int &c : computer_claims)
        c = -1;
    for (int i = 0; i < count; i++)
        in->players[seats[i]] = decide(seats[i], computer_seat(seats[i]), shared_view);
    return 1;
}
