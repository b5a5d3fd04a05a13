// The computer players as a source of a tick's input: one view of the world
// per tick, then each computer seat in turn decides its record.
//
// The strengths differ as people do. A seat learns of a danger only after
// its delay: a cell that was safe in the view of that many ticks ago is
// safe for it now (its own bombs aside, which it knows at once). It looks only so far ahead as its strength sees, it may stand
// still for a moment when nothing presses, make a decision blind to danger,
// and lean towards goals that are not the best.
#include "engine/computer/computer.h"

#include <algorithm>
#include <cstdlib>

#include "engine/computer/mind.h"
#include "engine/computer/view.h"
#include "engine/game.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"

namespace {

const computer_traits traits_table[COMPUTER_STRENGTHS] = {
    // delay hesitate blunder sees fuse margin zone attack nodes slack patience chains
    {0, 0, 0, 10, 10, 3, 30, 12, 40000, 0, 30, 2},     // (a person's seat: never used)
    {5, 500, 30, 4, 4, 0, 0, 3, 6000, 40, 60, 0},      // EASY
    {3, 120, 8, 6, 6, 1, 8, 6, 20000, 14, 50, 1},      // NORMAL
    {1, 70, 0, 8, 8, 2, 20, 10, 40000, 4, 40, 1},      // HARD
    {0, 0, 0, 10, 10, 3, 30, 12, 40000, 0, 30, 2},     // EXPERT
};

// How far around the computer players the view reaches, and how many ticks
// it follows falling things and monsters at most.
const int view_reach = 40;
// A level of at most this many cells is seen whole.
const int whole_level_cells = 128 * 128;
const int sim_ticks_max = 12;
// Ticks without moving after which it takes any safe step.
const int stuck_ticks = 40;
// Decisions a goal it gave up on stays given up.
const int give_up_decisions = 150;
// Ticks a seat that saw danger where it stands follows what threatens as it
// happens.
const int alarm_ticks = 6;
// Decisions over which it looks for walking to and fro.
const int trail_len = 24;
// Ticks of walking to and fro after which it goes elsewhere, and the steps
// it takes then.
const int dither_ticks = 40;
const int dither_walk = 6;
// Or after this many steps in such a stretch (one who watches sees the
// stretch go on until it stands still for four ticks a step).
const int dither_moves = 14;
// Ticks it rests when it is stuck again soon after at a spot it went off
// from, with no road to its goal.
const int rest_ticks = 30;
// The views of the last ticks (the longest delay is shorter).
const int history_len = 8;

struct past_view {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint32_t> lethal;
};

// Everything the computer players keep between ticks.
struct players_state {
    computer_mind minds[PLAYERS_MAX];
    computer_view view;
    search_space space;
    past_view history[history_len];
    int history_count = 0;  // views kept (at most history_len)
    int history_head = 0;   // where the next one goes
    int claims[PLAYERS_MAX] = {-1, -1, -1, -1};
    int last_frame = -1;
    uint32_t last_seed = 0;
    uint32_t extra_seed = 0;
    bool started = false;
    bool pinned = false;  // started by computer_begin_level from outside
};

players_state state;

int clamp_strength(int s) { return s < COMPUTER_EASY ? COMPUTER_EASY : (s > COMPUTER_EXPERT ? COMPUTER_EXPERT : s); }

int sim_ticks_for(int strength)
{
    const computer_traits &tr = traits_table[clamp_strength(strength)];
    return std::min(tr.sees + tr.delay + 1, sim_ticks_max);
}

// The rectangle around the given players, clipped to the level.
void build_view(const world &w, const int *seats, int count, int ticks)
{
    int x0 = GRID_SIZE, y0 = GRID_SIZE, x1 = -1, y1 = -1;
    for (int i = 0; i < count; i++) {
        const player_record &pr = w.players[seats[i]];
        x0 = std::min(x0, pr.x - view_reach);
        y0 = std::min(y0, pr.y - view_reach);
        x1 = std::max(x1, pr.x + view_reach);
        y1 = std::max(y1, pr.y + view_reach);
    }
    if ((int64_t)w.level_w * w.level_h <= whole_level_cells) {
        x0 = y0 = 0;
        x1 = w.level_w - 1;
        y1 = w.level_h - 1;
    }
    if (x1 < 0) {
        x0 = y0 = 0;
        x1 = y1 = -1;
    }
    computer_view &v = state.view;
    view_build(v, w, x0, y0, x1 - x0 + 1, y1 - y0 + 1, ticks);
    past_view &past = state.history[state.history_head];
    past.x0 = v.x0;
    past.y0 = v.y0;
    past.w = v.w;
    past.h = v.h;
    past.lethal = v.lethal;
    state.history_head = (state.history_head + 1) % history_len;
    state.history_count = std::min(state.history_count + 1, history_len);
}

// What seat p knows of the deadly ticks with the given delay: what the view
// of delay ticks ago (or the oldest one kept) showed, moved on to now, and
// what threatens now the cells that were dangerous then; and the blasts of
// its own bombs.
void know(computer_mind &m, int p, int delay, uint32_t fuse_mask)
{
    const computer_view &v = state.view;
    int age = std::min(delay, state.history_count - 1);
    const past_view &past = state.history[(state.history_head - 1 - age + 2 * history_len) % history_len];
    m.known.assign(v.lethal.size(), 0);
    bool alarmed = m.alarm > 0;
    if (alarmed) {
        // Once alarmed it follows what threatens as it happens.
        for (size_t i = 0; i < m.known.size(); i++)
            m.known[i] = v.lethal[i] & ~(v.blast[i] & ~fuse_mask);
        m.alarm--;
    }
    for (int y = std::max(v.y0, past.y0); !alarmed && y < std::min(v.y0 + v.h, past.y0 + past.h); y++)
        for (int x = std::max(v.x0, past.x0); x < std::min(v.x0 + v.w, past.x0 + past.w); x++) {
            // A cell it knew as dangerous then it keeps an eye on (it sees
            // what threatens there now); a cell that was safe then is safe
            // for it still.
            uint32_t then = past.lethal[(size_t)((y - past.y0) * past.w + (x - past.x0))];
            size_t i = (size_t)v.at(x, y);
            m.known[i] = then == 0 ? 0 : ((then >> age) | v.lethal[i]) & ~(v.blast[i] & ~fuse_mask);
        }
    for (const view_bomb &b : v.bombs) {
        if (b.owner != p + 1 || b.when >= VIEW_TICKS)
            continue;
        uint32_t bits = 1u << b.when;
        if (b.when + 1 < VIEW_TICKS)
            bits |= 1u << (b.when + 1);
        for (int k = b.first; k < b.first + b.count; k++) {
            int c = v.view_cells[(size_t)k];
            int x = c / GRID_SIZE, y = c % GRID_SIZE;
            if (v.inside(x, y))
                m.known[(size_t)v.at(x, y)] |= bits;
        }
    }
}

// What the seat has got: any change is progress.
int progress_key(const world &w, int p)
{
    const player_record &pr = w.players[p];
    return pr.score * 64 + pr.success * 32 + pr.bombs * 8 + pr.bombrange + pr.max_active_bombs * 4;
}

// No road to its goal and nothing to open one with (in BOMBERDASH a bomb
// it still has may open the way).
bool shut_in(const computer_turn &t)
{
    if (t.goal_road)
        return false;
    return t.w->mode_ID != BOMBERDASH || player_get_bombs(*t.w, t.p) <= 0;
}

input_record decide(const world &w, int p, int strength)
{
    strength = clamp_strength(strength);
    const computer_traits &tr = traits_table[strength];
    const computer_view &v = state.view;
    computer_mind &m = state.minds[p];
    uint8_t item = w.mode_ID == BOMBERDASH ? 1 : 0;
    input_record still = {0, 0, item};
    const player_record &pr = w.players[p];
    int x = pr.x, y = pr.y;
    if (pr.dead || grid_get(w.map, x, y) != OBJ_PLAYER || w.frame <= 59)
        return still;
    bool moved = x != m.last_x || y != m.last_y;
    if (!moved) {
        m.still++;
    } else {
        m.still = 0;
        m.last_x = x;
        m.last_y = y;
    }
    // Walking to and fro, as one who watches would see it: moving at least
    // one tick in four, never more than two cells from where it began,
    // getting nothing.
    m.ticks++;
    int got = pr.score * 2 + pr.success;
    if (got != m.stretch_got || abs(x - m.stretch_x) > 2 || abs(y - m.stretch_y) > 2 ||
        m.stretch_moves * 4 < m.ticks - m.stretch_since - 8) {
        m.stretch_x = x;
        m.stretch_y = y;
        m.stretch_got = got;
        m.stretch_since = m.ticks;
        m.stretch_moves = 0;
    } else if (moved) {
        m.stretch_moves++;
    }
    bool dithering = m.stretch_moves >= 4 && (m.ticks - m.stretch_since > dither_ticks || m.stretch_moves > dither_moves);
    m.decisions++;
    computer_turn t;
    t.p = p;
    t.x = x;
    t.y = y;
    t.w = &w;
    t.traits = &tr;
    t.mind = &m;
    t.view = &v;
    t.space = &state.space;
    t.claims = state.claims;
    t.blind = m.rng.chance(tr.blunder);
    // Bit k: deadly k ticks from now, for k = 0 .. sees.
    t.rules.sees = t.blind ? 1u : computer_ticks_mask(tr.sees);
    know(m, p, tr.delay, computer_ticks_mask(tr.fuse_sees));
    t.rules.known = m.known.data();
    t.rules.margin_cost = tr.margin_cost;
    t.rules.zone_cost = tr.zone_cost;
    t.rules.max_nodes = tr.max_nodes;
    t.rules.holds_nothing = player_get_holds_object(w, p) == 0;
    t.rules.dirt_cost = 1;
    bool pressed = (search_lethal(v, t.rules, x, y) >> 1) != 0;
    if (pressed)
        m.alarm = alarm_ticks;
    if (m.rest > 0 && !pressed) {
        m.rest--;
        m.still = 0;  // resting is not being stuck
        return still;
    }
    if (!pressed && m.rng.chance(tr.hesitate))
        return still;
    input_record rec;
    if (m.wander_ticks > 0) {
        m.wander_ticks--;
        if (pressed) {
            m.wander_ticks = 0;
            return still;
        }
        // On the way it keeps its direction while it can, else turns.
        if (!computer_step_open(t, m.wander_dir))
            m.wander_dir = computer_any_safe_step(t);
        if (m.wander_dir == 0)
            m.wander_ticks = 0;
        rec = {(uint8_t)m.wander_dir, 0, item};
        return rec;
    }
    rec = w.mode_ID == BOMBERDASH ? computer_bomber(t) : computer_collect(t);
    rec.item = item;
    // Coming nearer a goal, or getting something, is progress; a seat that
    // makes none for its patience gives up what it went for and tries
    // something else (another goal, a few steps elsewhere, a wait).
    int key = progress_key(w, p);
    if (key != m.progress_key) {
        m.progress_key = key;
        m.best_cost = 1 << 30;
        m.since_progress = 0;
    } else if (t.goal_cost >= 0 && t.goal_cost < m.best_cost) {
        m.best_cost = t.goal_cost;
        m.since_progress = 0;
    } else {
        m.since_progress++;
    }
    m.claim = t.goal;
    // Walking to and fro: over its last decisions it moved often but stood
    // on only a few cells, and got nothing. That is no progress either.
    if (m.since_progress == 0 && m.best_cost == 1 << 30)
        m.trail.clear();
    m.trail.push_back(x * GRID_SIZE + y);
    if ((int)m.trail.size() > trail_len)
        m.trail.erase(m.trail.begin());
    if ((int)m.trail.size() == trail_len) {
        int moves = 0, cells = 0;
        for (int i = 0; i < trail_len; i++) {
            moves += i > 0 && m.trail[(size_t)i] != m.trail[(size_t)i - 1];
            bool seen = false;
            for (int j = 0; j < i && !seen; j++)
                seen = m.trail[(size_t)j] == m.trail[(size_t)i];
            cells += !seen;
        }
        if (moves >= trail_len / 4 && cells <= 4) {
            m.since_progress = tr.patience + 1;
            m.trail.clear();
        }
    }
    // Dodging danger it cannot go off; it does as soon as it is out of it.
    if (dithering && pressed)
        m.restless = true;
    if ((dithering || m.restless) && !pressed) {
        m.restless = false;
        // Going to and fro here for too long: give up what it went for and
        // go a good way off; back at it soon after with no road anywhere, it
        // rests instead.
        bool again = shut_in(t) && abs(x - m.off_x) <= 4 && abs(y - m.off_y) <= 4 &&
                     m.ticks - m.off_tick < rest_ticks * 2;
        m.off_x = x;
        m.off_y = y;
        m.off_tick = m.ticks;
        if (t.goal >= 0 && m.given.size() < 16)
            m.given.push_back({t.goal, m.decisions + give_up_decisions});
        int d = again ? 0 : computer_any_safe_step(t);
        if (d != 0) {
            m.wander_dir = d;
            m.wander_ticks = dither_walk;
            rec = {(uint8_t)d, 0, item};
        } else if (again) {
            m.rest = rest_ticks;
            rec = still;
        }
        // (The stretch goes on: if the walk does not take it away, it goes
        // again at the next decision.)
        m.best_cost = 1 << 30;
        m.since_progress = 0;
        m.trail.clear();
        return rec;
    }
    if (m.since_progress > tr.patience && !pressed) {
        if (t.goal >= 0) {
            m.given.erase(std::remove_if(m.given.begin(), m.given.end(),
                                         [&m](const given_up &g) { return g.until <= m.decisions; }),
                          m.given.end());
            if (m.given.size() < 16)
                m.given.push_back({t.goal, m.decisions + give_up_decisions});
        }
        m.best_cost = 1 << 30;
        m.since_progress = 0;
        m.still = stuck_ticks;
    }
    // Standing still with a goal: a few steps anywhere safe (with none it
    // waits).
    // Stuck there again soon after, shut in: it rests.
    if (m.still >= stuck_ticks && t.goal != -1) {
        bool again = shut_in(t) && abs(x - m.off_x) <= 4 && abs(y - m.off_y) <= 4 && m.ticks - m.off_tick < rest_ticks * 2;
        m.off_x = x;
        m.off_y = y;
        m.off_tick = m.ticks;
        int d = again ? 0 : computer_any_safe_step(t);
        if (d != 0) {
            m.wander_dir = d;
            m.wander_ticks = 1 + m.rng.below(4);
            rec = {(uint8_t)d, 0, item};
        } else if (again) {
            m.rest = rest_ticks;
        }
        m.still = 0;
    }
    return rec;
}

// A new level: the frame counter went back, or the level's seed changed
// (unless a caller started the players with a seed of its own).
void notice_level_start(const world &w)
{
    uint32_t seed = tape_active() ? tape_current().seed : (uint32_t)w.level;
    if (!state.started || w.frame < state.last_frame || (seed != state.last_seed && !state.pinned)) {
        computer_begin_level(seed);
        state.pinned = false;
    }
    state.last_frame = w.frame;
}

}  // namespace

const computer_traits &computer_traits_of(int strength) { return traits_table[clamp_strength(strength)]; }
uint32_t computer_ticks_mask(int ticks) { return ticks >= 31 ? 0xffffffffu : (2u << ticks) - 1u; }

bool computer_given_up(const computer_turn &t, int x, int y)
{
    for (const given_up &g : t.mind->given)
        if (g.cell == x * GRID_SIZE + y && g.until > t.mind->decisions)
            return true;
    return false;
}

int computer_taste(const computer_turn &t, int x, int y)
{
    if (t.traits->slack <= 0)
        return 0;
    uint32_t h = (uint32_t)(x * GRID_SIZE + y) * 2654435761u ^ t.mind->taste;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return (int)(h % (uint32_t)(t.traits->slack + 1));
}

void computer_begin_level(uint32_t seed)
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        state.minds[p] = computer_mind();
        state.minds[p].rng.seed(seed ^ state.extra_seed * 0x85ebca6bu, p);
        state.minds[p].taste = state.minds[p].rng.next();
    }
    for (int &c : state.claims)
        c = -1;
    state.history_count = 0;
    state.history_head = 0;
    state.last_seed = seed;
    state.last_frame = -1;
    state.started = true;
    state.pinned = true;
}

void computer_set_seed(uint32_t seed)
{
    state.extra_seed = seed;
    state.started = false;
}

input_record computer_decide(const world &w, int p, int strength)
{
    notice_level_start(w);
    int seats[1] = {p};
    build_view(w, seats, 1, sim_ticks_for(strength));
    return decide(w, p, strength);
}


int computer_fill(const world &w, tick_input *in)
{
    int seats[PLAYERS_MAX], count = 0, ticks = 0;
    for (int p = 0; p < PLAYERS_MAX; p++)
        if (computer_plays(w, p)) {
            seats[count++] = p;
            ticks = std::max(ticks, sim_ticks_for(computer_seat(p)));
        }
    if (count == 0)
        return 1;
    notice_level_start(w);
    build_view(w, seats, count, ticks);
    // A claim holds from tick to tick until its seat goes for something
    // else (or is gone): the one who went for a diamond first keeps it.
    for (int p = 0; p < PLAYERS_MAX; p++)
        if (!computer_plays(w, p) || w.players[p].dead)
            state.claims[p] = -1;
    for (int i = 0; i < count; i++)
        in->players[seats[i]] = decide(w, seats[i], computer_seat(seats[i]));
    return 1;
}

