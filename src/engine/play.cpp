// One tick of the simulation: the check layer, the main pass with the door
// rule and the start-of-level freeze, the dispatch of every cell to its rule,
// the teleporter pass, the bomb pass and the reload when nobody is left.
#include "engine/play.h"

#include <cstdio>
#include <cstring>

#include "engine/cell_scan.h"
#include "engine/configfile.h"
#include "engine/edge.h"
#include "engine/game.h"
#include "engine/gravity_cell.h"
#include "engine/level_start.h"
#include "engine/match.h"
#include "engine/moves.h"
#include "engine/pass_groups.h"
#include "engine/rule_numbers.h"
#include "engine/rules.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"

bool (*game_tick_reload_level)(world &w) = game_level_reload;
bool game_tick_wide_lanes = true;

// Rows and columns a pass may visit: the level, never more than the grid.
static int pass_w(const world &w) { return w.level_w < 0 ? 0 : (w.level_w < GRID_SIZE ? w.level_w : GRID_SIZE); }
static int pass_h(const world &w) { return w.level_h < 0 ? 0 : (w.level_h < GRID_SIZE ? w.level_h : GRID_SIZE); }

void world_sounds_play(world &w)
{
    if (w.sounds_num > 0)
        edge_play_sounds(w.sounds, w.sounds_num);
    w.sounds_num = 0;
}

void game_tick_restart(world &w)
{
    w.speedrun_set = 0;
    tape_note_restart();
    if (get_config_bool_debug() == 1)
        fprintf(stderr, "play_level Gamemode %d\n", w.mode_ID);
}

int game_tick_begin(world &w)
{
    if (w.mappack_end_reaced == 1)
        return 1;
    w.living_count = 0;
    if (w.mode_ID == SPEEDRUN && w.speedrun_set != 1) {
        for (int p = 0; p < PLAYERS_MAX; p++)
            player_set_success(w, p);
        w.speedrun_set = 1;
    }
    if (!w.side)
        tape_note_begin();
    return 0;
}

void game_tick_clear_check(world &w)
{
    const int width = pass_w(w), h = pass_h(w);
    for (int y = 0; y < h; y++)
        memset(w.map_check.row(y), 0, (size_t)width);
}

// The rule of one cell in the main pass: how far it reached (rules.h), or
// CELL_FINISHED when a player finished the level.
#define CELL_FINISHED (-1)
static inline int dispatch(world &w, int x, int y, int c)
{
    switch (c) {
    case OBJ_DIAMOND:
    case OBJ_BOULDER:
    case OBJ_FALLING_DIAMOND:
    case OBJ_FALLING_BOULDER:
        if (w.mode_ID != BOMBERDASH)
            return game_gravity(w, x, y, c);
        return REACH_NONE;
    case OBJ_MONSTER_B:
    case OBJ_MONSTER_F:
    case OBJ_MONSTER_M:
    case OBJ_MONSTER_SMALL_M:
        return game_monster(w, x, y, c);
    case OBJ_PLAYER:
        return game_player_turn(w, x, y) ? CELL_FINISHED : REACH_ANY;
    case OBJ_DIAMOND_GENERATOR:
    case OBJ_BOULDER_GENERATOR:
        // What it lets fall lands below, marked, and only takes a free
        // cell there away.
        game_generator(w, x, y, c);
        return REACH_NONE;
    case OBJ_EXPLOSION_1:
        // The state stays and becomes the diamond's colour.
        w.map.at(x, y) = OBJ_DIAMOND;
        return REACH_NONE;
    case OBJ_EXPLOSION_2:
        w.map.at(x, y) = OBJ_FREE;
        return REACH_NEXT;
    case OBJ_EXPLOSION_ITEM:
        game_explosion_item_pick(w, x, y);
        return REACH_NEXT;
    case OBJ_PLAYER_DOOR:
        // The door became a player, whose turn comes next tick.
        return REACH_ANY;
    default:
        return REACH_NONE;
    }
}

static inline bool is_gravity_code(int c)
{
    return ((unsigned)(c - OBJ_DIAMOND) <= 1u) | ((c == OBJ_FALLING_DIAMOND) | (c == OBJ_FALLING_BOULDER));
}

static inline bool is_monster_code(int c)
{
    // One bit test, not a branch for each pair of codes.
    constexpr unsigned monsters = 1u << OBJ_MONSTER_B | 1u << OBJ_MONSTER_F | 1u << OBJ_MONSTER_M | 1u << OBJ_MONSTER_SMALL_M;
    static_assert(OBJ_MONSTER_SMALL_M < 32, "the monster codes fit one word");
    return (monsters >> ((unsigned)c & 31u) & 1u) & ((unsigned)c < 32u);
}

// The start-of-level freeze: only the doors count.
static void frozen_pass(world &w, int width, int h)
{
    for (int y = 0; y < h; y++) {
        uint8_t *check = w.map_check.row(y);
        const int16_t *map = w.map.row(y);
        for (int x = 0; x < width; x++) {
            if (check[x] == 1)
                continue;
            check[x] = 1;
            if (map[x] == OBJ_PLAYER_DOOR)
                w.living_count++;
        }
    }
}

// The main pass on rows 0..h-1, columns 0..width-1 (see pass_groups.h): a
// row's waiting cells are read group by group first, then visited in order.
template <bool gravity>
static int main_pass(world &w, int width, int h)
{
    const group_test test(active_codes[gravity ? 0 : 1]);
    const int groups = (width + GROUP - 1) / GROUP;
#if defined(KORVADEL_LANES32)
    // 32 cells at a time from the second group on, in whole spans inside the
    // level and short of the grid's last column, where the processor can.
    static const bool wide_vectors = __builtin_cpu_supports("avx2");
    const int wide_end = width < GRID_SIZE - 1 ? width : GRID_SIZE - 1;
    const int wide_to = wide_vectors && game_tick_wide_lanes && wide_end > GROUP ? GROUP + (wide_end - GROUP) / 32 * 32 : 0;
#endif
    row_bits todo, planned;
    // The ways of the planned cells, by column.
    uint8_t way[GRID_SIZE] = {};
    for (int y = 0; y < h; y++) {
        uint8_t *check = w.map_check.row(y);
        const int16_t *map = w.map.row(y);
        // Cells whose rule would change nothing are left out too, above
        // the grid's last row.
        const bool rests = y + 1 < GRID_SIZE;
        // The cells of group g that wait, as the layers are now, with the
        // ways of its diamonds and boulders (at the grid's left and right
        // edges too: past them the rest test reads the border, as the rule
        // does, so nothing rolls out). Rows are GRID_SIZE cells apart, so a
        // group never reads past its row.
        auto read_group = [&](int g, unsigned *planned_bits) __attribute__((always_inline)) {
            const int x0 = g * GROUP, n = width - x0 < GROUP ? width - x0 : GROUP;
            const unsigned in_level = n == GROUP ? 0xffffu : (1u << n) - 1;
            lanes16::V::span codes;
            unsigned bits = lanes16::waiting<gravity>(map + x0, check + x0, &codes) & in_level;
            unsigned plan = 0;
            if (rests && bits != 0)
                bits &= ~lanes16::stable<gravity, true>(w, x0, y, codes, gravity ? way + x0 : nullptr, &plan);
            *planned_bits = plan & bits;
            return bits;
        };
        // Groups g to last, read again.
        auto read_groups = [&](int g, int last) {
            for (; g <= last && g < groups; g++) {
                unsigned p;
                todo.put(g, read_group(g, &p));
                planned.put(g, p);
            }
        };
        // The whole row: the spans of 32 cells and, on their own, the first
        // group and those past the spans; or four groups to a word.
#if defined(KORVADEL_LANES32)
        if (wide_to > GROUP) {
            memset(todo.word, 0, sizeof todo.word);
            memset(planned.word, 0, sizeof planned.word);
            read_groups(0, 0);
            read_groups(wide_to / GROUP, groups);
            lanes32::read_spans<gravity>(w, y, GROUP, wide_to, todo, planned, way);
        } else
#endif
        {
            for (int k = 0; k < ROW_WORDS; k++) {
                uint64_t t = 0, p = 0;
                for (int q = 0; q < 4 && k * 4 + q < groups; q++) {
                    unsigned pq;
                    t |= (uint64_t)read_group(k * 4 + q, &pq) << (q * GROUP);
                    p |= (uint64_t)pq << (q * GROUP);
                }
                todo.word[k] = t;
                planned.word[k] = p;
            }
        }
        for (int k = 0; k <= (width - 1) >> 6; k++) {
            while (todo.word[k] != 0) {
                const int x = k * 64 + __builtin_ctzll(todo.word[k]);
                todo.word[k] &= todo.word[k] - 1;
                // A bit may be left from before the last rule (one that
                // reached no further than its own cell): a cell that rule
                // marked has had its turn.
                if (check[x] == 1)
                    continue;
                // A diamond or boulder whose way was read with its group and
                // whose neighbours no rule has changed since goes that way.
                if (gravity && planned.has(x)) {
                    const int way_x = way[x];
                    gravity_planned(w, x, y, map[x], way_x);
                    // After a roll to the right the cell after the one it
                    // rolled into has its left neighbour taken.
                    planned.clear_from(x + 2, (uint32_t)(way_x == PLAN_ROLL_RIGHT));
                    continue;
                }
                // The row's marks are written when it is done (no rule
                // reads them).
                const int c = map[x];
                if (c == OBJ_PLAYER_DOOR) {
                    w.map.at(x, y) = OBJ_PLAYER;
                    w.living_count++;
                }
                // A player's turn may end the level, and the end is taken
                // from the world as it stands: the cells before this one
                // have had their turn.
                if (c == OBJ_PLAYER)
                    memset(check, 1, (size_t)x + 1);
                // What the next cells were to do may have changed. A cell's
                // way depends on the codes of the cells beside it and below,
                // and a rule here writes no further than two cells on (and
                // none below them): the way of the cell after one whose code
                // changed is read again, and the next cell's after a rule
                // that reached past its own cell (which it may have freed).
                const int x1 = x + 1 < GRID_SIZE ? x + 1 : x, x2 = x + 2 < GRID_SIZE ? x + 2 : x;
                const int next1 = map[x1], next2 = map[x2];
                auto unplan = [&](bool reached) __attribute__((always_inline)) {
                    const bool changed1 = map[x1] != next1, changed2 = map[x2] != next2;
                    // Bits x + 1 to x + 3.
                    planned.clear_from(x + 1, (uint32_t)(reached | changed1) | (uint32_t)changed1 << 1 |
                                                  (uint32_t)changed2 << 2);
                };
                // Most of a collapse: a diamond or boulder away from the
                // grid's edges falls, rolls or rests in place, and reaches
                // no further than its own cell.
                if (gravity && is_gravity_code(c) && rests && x >= 1 && x + 1 < GRID_SIZE && gravity_cell(w, x, y, c)) {
                    unplan(false);
                    continue;
                }
                // Most of the rest: a monster.
                const int reach = is_monster_code(c) ? game_monster(w, x, y, c) : dispatch(w, x, y, c);
                if (gravity)
                    unplan(reach != REACH_NONE);
                if (reach == CELL_FINISHED)
                    return 1;
                if (reach == REACH_ANY) {
                    // The cells after this one are read again: after a
                    // player's turn all of them; after a blast (which
                    // changes the cells around its centre, one away from
                    // this cell or the one below), those of the next two
                    // groups, past any cell whose way it may have changed.
                    const int g = (x + 1) / GROUP;
                    read_groups(g, c == OBJ_PLAYER || c == OBJ_PLAYER_DOOR ? groups : g + 1);
                    for (int j = g * GROUP; j <= x; j++) {
                        todo.clear(j);
                        planned.clear(j);
                    }
                    continue;
                }
                // Only the next one or two cells may have come to act: a
                // bit for each that waits and holds an active code (a
                // resting one that stays at rest just runs its rule).
                if (reach != REACH_NONE) {
                    // Read without a branch for each cell (a cell past the
                    // level's last column waits for nothing).
                    const int to1 = x + 1 < width ? x + 1 : x, to2 = x + 2 < width ? x + 2 : x;
                    const uint32_t wake = (uint32_t)((to1 != x) & (check[to1] != 1) & test.active(map[to1])) |
                                          (uint32_t)((reach >= REACH_TWO) & (to2 != x) & (check[to2] != 1) &
                                                     test.active(map[to2]))
                                              << 1;
                    // Bits x + 1 and x + 2.
                    todo.set_from(x + 1, wake);
                }
            }
        }
        memset(check, 1, (size_t)width);
    }
    return 0;
}

int game_tick_main_pass(world &w)
{
    const int width = pass_w(w), h = pass_h(w);
    if (w.frame <= FREEZE_LAST_FRAME) {
        frozen_pass(w, width, h);
        return 0;
    }
    return w.mode_ID != BOMBERDASH ? main_pass<true>(w, width, h) : main_pass<false>(w, width, h);
}


// One teleporter cell of the pass.
static void teleporter_cell(world &w, int x, int y, const teleporter_index &index)
{
    int c = w.map.at(x, y);
    int b = w.map_layer3.at(x, y);
    uint8_t &t = w.map_autoteleportertime.at(x, y);
    uint8_t &arrived = w.map_teleported.at(x, y);
    if (c != OBJ_FREE) {
        if (t >= autoteleportertime_max || arrived == 0) {
            teleport_object(w, x, y, &index);
            t = 0;
            arrived = 0;
        }
        t++;
    }
    // A bomb on a teleporter goes, unless it has just come in.
    if (b == OBJ_BOMB && arrived == 0) {
        bomb_cell_set(w, x, y, 1);
        bomb_fuse_set(w, x, y, 0);
    }
    if (c == OBJ_FREE) {
        t = 0;
        arrived = 0;
    }
}

void game_tick_teleporter_pass(world &w)
{
    // The pass moves objects and bombs only, never a teleporter, so the
    // cells and destinations listed at the level's start hold all through.
    world_lists_refresh(w);
    const teleporter_index &index = w.teleporter_destinations;
    if (w.teleporter_cells_num < 0) {
        scan_cells(w.map_layer2, OBJ_TELEPORTER, pass_w(w), pass_h(w),
                   [&](int x, int y) { teleporter_cell(w, x, y, index); });
        return;
    }
    for (int i = 0; i < w.teleporter_cells_num; i++) {
        const int cell = w.teleporter_cells[i];
        teleporter_cell(w, cell % GRID_SIZE, cell / GRID_SIZE, index);
    }
}

int game_tick_reload_if_empty(world &w)
{
    if (w.living_count != 0)
        return 0;
    // A player the pass skipped (an invulnerable one in a cell a blast had
    // already marked) still stands in the level and keeps its level score.
    const int width = pass_w(w), h = pass_h(w);
    for (int y = 0; y < h; y++) {
        const int16_t *row = w.map.row(y);
        for (int x = 0; x < width; x++)
            if (row[x] == OBJ_PLAYER) {
                int p = player_get_id(w, x, y);
                player_add_total_score(w, p, player_get_score(w, p));
            }
    }
    if (w.side)
        return 1;
    tape_level_ended(w, TAPE_END_DEAD);
    world_sounds_play(w);
    match_level_lost(w);
    if (game_tick_reload_level)
        game_tick_reload_level(w);
    return 1;
}

static int game_tick_passes(world &w);

int game_tick_simulate(world &w)
{
    if (world_failed(w))
        return TICK_FAILED;
    const int end = game_tick_passes(w);
    return world_failed(w) ? TICK_FAILED : end;
}

static int game_tick_passes(world &w)
{
    w.sounds_num = 0;
    w.sounds_dropped = 0;
    if (!w.side)
        moves_clear();
    game_tick_clear_check(w);
    world_lists_refresh(w);
    if (game_tick_main_pass(w))
        return TICK_LEVEL_FINISHED;
    game_tick_teleporter_pass(w);
    game_bomb_pass(w);
    if (game_tick_reload_if_empty(w))
        return TICK_RELOADED;
    return TICK_GO_ON;
}

void game_tick_sounds_play(world &w) { world_sounds_play(w); }

int game_tick_step(world &w, const tick_input &in)
{
    tape_record_input(in);
    game_tick_input(w, in);
    int end = game_tick_simulate(w);
    if (end == TICK_GO_ON)
        tape_tick_done(w);
    return end;
}

void game_tick_frame_glide(world &w, int first)
{
    for (int p = 0; p < w.players_num && p < PLAYERS_MAX; p++)
        player_next_frame(w, p, first ? 1 : 0);
}

void game_tick_frame_done(world &w) { w.frame++; }
