// Smooth motion; see smooth.h.
#include "ui/smooth.h"

#include <cmath>
#include <cstdint>

#include "app/game_world.h"
#include "engine/extras.h"
#include "engine/game.h"
#include "engine/moves.h"
#include "engine/player.h"
#include "engine/world.h"

int smooth_setting() { return extras_get(setting::smooth_motion); }

static int active = 0;
static double phase = 0;

// The moves of the tick being drawn, and a mark on each destination cell.
static smooth_move taken[MOVES_MAX];
static int taken_n = 0;
static uint8_t moving[GRID_SIZE][GRID_SIZE];

struct view_track {
    double v[3][2];  // before the tick, after frame 0, after frame 1; x and y
    int stepped;     // the player stepped one cell this tick
    int from_x, from_y, to_x, to_y;
};
static view_track views[PLAYERS_MAX];

int smooth_move_pixel(int a, int b, int tile, double t)
{
    return (int)std::floor((a + (b - a) * t) * tile);
}

double smooth_glide_at(double v0, double v1, double v2, double t)
{
    if (t <= 0)
        return v0;
    if (t < 0.5)
        return v0 + (v1 - v0) * (t * 2);
    if (t < 1)
        return v1 + (v2 - v1) * (t * 2 - 1);
    return v2;
}

double smooth_view_coord(double v0, double v1, double v2, int stepped, int a, int b, double t)
{
    // Two glide steps always cover one cell, so such a view ends on b.
    if (stepped && v0 == a)
        return a + (b - a) * (t < 0 ? 0 : (t > 1 ? 1 : t));
    return smooth_glide_at(v0, v1, v2, t);
}

static void unmark()
{
    for (int i = 0; i < taken_n; i++)
        moving[taken[i].to_x][taken[i].to_y] = 0;
    taken_n = 0;
}

void smooth_stop()
{
    unmark();
    active = 0;
    phase = 0;
}

void smooth_tick_begin()
{
    unmark();
    active = 1;
    phase = 0;
    for (int p = 0; p < PLAYERS_MAX; p++)
        views[p].stepped = 0;
    const move_record *list = moves_list();
    for (int i = 0; i < moves_count(); i++) {
        const move_record &m = list[i];
        int dx = m.to_x - m.from_x, dy = m.to_y - m.from_y;
        if (!grid_inside(m.to_x, m.to_y) || dx < -1 || dx > 1 || dy < -1 || dy > 1 || moving[m.to_x][m.to_y])
            continue;
        // What went there must still be there: a crushed, blown up or
        // beamed thing is drawn where it is now.
        if (game_world.map[m.to_x][m.to_y] != m.what)
            continue;
        moving[m.to_x][m.to_y] = 1;
        taken[taken_n++] = {m.from_x, m.from_y, m.to_x, m.to_y};
        if (m.what == OBJ_PLAYER) {
            int p = player_get_id(game_world, m.to_x, m.to_y);
            views[p] = {{}, 1, m.from_x, m.from_y, m.to_x, m.to_y};
        }
    }
    for (int p = 0; p < PLAYERS_MAX; p++) {
        player_get_view_position(game_world, p, &views[p].v[0][0], &views[p].v[0][1]);
        views[p].v[1][0] = views[p].v[2][0] = views[p].v[0][0];
        views[p].v[1][1] = views[p].v[2][1] = views[p].v[0][1];
    }
}

void smooth_views_glided(int f)
{
    int k = f == 0 ? 1 : 2;
    for (int p = 0; p < PLAYERS_MAX; p++) {
        player_get_view_position(game_world, p, &views[p].v[k][0], &views[p].v[k][1]);
        if (k == 1) {
            views[p].v[2][0] = views[p].v[1][0];
            views[p].v[2][1] = views[p].v[1][1];
        }
    }
}

void smooth_set_phase(double t) { phase = t < 0 ? 0 : (t > 1 ? 1 : t); }

int smooth_active() { return active; }
double smooth_phase() { return phase; }

void smooth_view(int p, double *view_x, double *view_y)
{
    const view_track &v = views[p];
    // Before the second frame's glide its values are not known yet; the
    // first half of the tick needs only the first.
    *view_x = smooth_view_coord(v.v[0][0], v.v[1][0], v.v[2][0], v.stepped, v.from_x, v.to_x, phase);
    *view_y = smooth_view_coord(v.v[0][1], v.v[1][1], v.v[2][1], v.stepped, v.from_y, v.to_y, phase);
}

int smooth_cell_moving(int x, int y) { return active && grid_inside(x, y) && moving[x][y]; }

int smooth_moves_count() { return active ? taken_n : 0; }
const smooth_move *smooth_moves() { return taken; }
