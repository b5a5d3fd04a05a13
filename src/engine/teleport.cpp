// Teleporters: whatever stands on a teleporter (except the mower) is sent
// to a free teleporter of the partner state, picked at random, and a bomb in
// the cell goes along.
#include "engine/rules.h"

#include <cstdio>
#include <cstdlib>

#include "engine/configfile.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/world.h"

static int debug_on() { return get_config_bool_debug() == 1; }

// States pair up by their last digit within the same hundred: 0 with 1,
// 2 with 3, and so on.
static int partner_state(int s) { return s % 2 == 0 ? s + 1 : s - 1; }

// The records the loader filled. In RACE mode the table has unused records
// (0, 0, 0) between the copies; they are not teleporters and must not draw
// the tries away from the real partner. A record at (0, 0) counts once, and
// only when that cell really is a teleporter of its state. Calls f(i) for
// each record i that counts and whose state `wanted` takes, in order.
template <typename W, typename F>
static void for_each_candidate(const world &w, W wanted, F f)
{
    bool origin_seen[TELEPORTER_STATES + 1] = {};
    int num = w.teleporters_num < TELEPORTERS_MAX ? w.teleporters_num : TELEPORTERS_MAX;
    for (int i = 0; i < num; i++) {
        const teleporter_record &t = w.teleporters[i];
        if (!wanted(t.state) || !grid_inside(t.x, t.y))
            continue;
        if (t.x == 0 && t.y == 0) {
            // One record at the origin per state; a state outside the
            // index is asked for alone.
            bool &seen = origin_seen[t.state >= 0 && t.state < TELEPORTER_STATES ? t.state : TELEPORTER_STATES];
            if (seen || w.map_layer2.at(0, 0) != OBJ_TELEPORTER || w.map_state_layer2.at(0, 0) != t.state)
                continue;
            seen = true;
        }
        f(i);
    }
}

static int collect_candidates(const world &w, int d, int *out)
{
    int n = 0;
    for_each_candidate(w, [d](int state) { return state == d; }, [&](int i) {
        if (debug_on())
            printf("found destination teleporter at %dx%d with state %d\n", w.teleporters[i].x, w.teleporters[i].y, d);
        out[n++] = i;
    });
    return n;
}

void teleporter_index_build(const world &w, teleporter_index &index)
{
    auto indexed = [](int state) { return state >= 0 && state < TELEPORTER_STATES; };
    int count[TELEPORTER_STATES] = {};
    for_each_candidate(w, indexed, [&](int i) { count[w.teleporters[i].state]++; });
    index.first[0] = 0;
    for (int s = 0; s < TELEPORTER_STATES; s++)
        index.first[s + 1] = index.first[s] + count[s];
    int next[TELEPORTER_STATES];
    for (int s = 0; s < TELEPORTER_STATES; s++)
        next[s] = index.first[s];
    for_each_candidate(w, indexed, [&](int i) { index.list[next[w.teleporters[i].state]++] = i; });
}

void teleport_object(world &w, int sx, int sy) { teleport_object(w, sx, sy, nullptr); }

void teleport_object(world &w, int sx, int sy, const teleporter_index *index)
{
    if (!grid_inside(sx, sy))
        return;
    int o = w.map[sx][sy];
    int d = partner_state(w.map_state_layer2.at(sx, sy));

    static int candidates[TELEPORTERS_MAX];
    const int *cand = candidates;
    int n;
    if (index != nullptr && d >= 0 && d < TELEPORTER_STATES && !debug_on()) {
        cand = index->list + index->first[d];
        n = index->first[d + 1] - index->first[d];
    } else {
        n = collect_candidates(w, d, candidates);
    }

    bool found = false;
    int r = 0, dx = 0, dy = 0;
    if (n >= 1) {
        if (debug_on())
            printf("#2:%d teleporterdestinations found\n", n);
        for (int b = 0; b < n; b++) {
            r = game_random_next(w.random) % n;
            const teleporter_record &t = w.teleporters[cand[r]];
            if (debug_on()) {
                printf("rand=%d\n", r);
                printf("b:%d checking random dst_teleporter at (%d,%d) dst has object %d\n", b, t.x, t.y, w.map[t.x][t.y]);
            }
            if (w.map[t.x][t.y] == OBJ_FREE) {
                dx = t.x;
                dy = t.y;
                found = true;
                break;
            }
        }
        if (debug_on()) {
            if (found)
                printf("using teleporter %d with %d,%d object at destination=%d\n", r, dx, dy, w.map[dx][dy]);
            else
                printf("no free teleporterdestinations found\n");
        }
    }

    if (o == OBJ_FREE)
        w.map_teleported[sx][sy] = 0;
    if (o == OBJ_FREE || o == OBJ_MOWER || !found || w.map_teleported[sx][sy] == 1)
        return;

    if (debug_on()) {
        fprintf(stderr, "is object already teleported?%d\n", w.map_teleported[sx][sy]);
        fprintf(stderr, "old sObject is: %d\n", o);
        fprintf(stderr, "old dObject is: %d\n", w.map[dx][dy]);
    }

    // The record still holds the player's old cell: look it up before the move.
    int p = o == OBJ_PLAYER ? player_get_id(w, sx, sy) : -1;

    w.map[dx][dy] = o;
    w.map_state[dx][dy] = w.map_state[sx][sy];
    w.map[sx][sy] = OBJ_FREE;
    w.map_state[sx][sy] = 0;
    w.map_teleported[dx][dy] = 1;

    // A bomb goes along at its fuse count; the source's copy is removed by
    // the teleporter pass, and the owner stays behind.
    if (w.map_layer3.at(sx, sy) == OBJ_BOMB) {
        bomb_cell_set(w, dx, dy, OBJ_BOMB);
        bomb_fuse_set(w, dx, dy, w.map_state_layer3.at(sx, sy));
        if (debug_on()) {
            fprintf(stderr, "BEAM BOMB at %d,%d to %d,%d\n", sx, sy, dx, dy);
            fprintf(stderr, "src layer3 object: %d state: %d\n", w.map_layer3.at(sx, sy), w.map_state_layer3.at(sx, sy));
            fprintf(stderr, "dst layer3 object: %d state: %d\n", w.map_layer3.at(dx, dy), w.map_state_layer3.at(dx, dy));
        }
    }

    world_sound(w, 8, 7);

    if (p >= 0) {
        player_beam_to(w, p, dx, dy);
        // The held mower does not travel: it vanishes from around the old
        // cell and comes back with the next mowing move.
        if (player_get_holds_object(w, p) == OBJ_MOWER)
            for (int j = sy - 1; j <= sy + 1; j++)
                for (int i = sx - 1; i <= sx + 1; i++)
                    if (grid_get(w.map, i, j) == OBJ_MOWER && grid_get(w.map_object_hold_by_player, i, j, -1) == p)
                        grid_set(w.map, i, j, OBJ_FREE);
        if (debug_on())
            fprintf(stderr, "Player%d beamed to %dx%d\n", p, dx, dy);
    }

    if (debug_on()) {
        fprintf(stderr, "Teleport Object:%d from %dx%d to %dx%d\n", o, sx, sy, dx, dy);
        fprintf(stderr, "new sObject is: %d\n", w.map[sx][sy]);
        fprintf(stderr, "new dObject is: %d\n", w.map[dx][dy]);
        if (p >= 0)
            fprintf(stderr, "Player%d is at %dx%d\n", p, dx, dy);
    }
}
