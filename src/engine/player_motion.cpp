// Where a player stands and where its view is shown: the direction query,
// moves and beams, the glide of the view, the walking frame and the lookup
// of a player by its cell.
#include "engine/player.h"

#include <cstdio>
#include <cstdlib>

#include "engine/configfile.h"
#include "engine/edge.h"
#include "engine/moves.h"
#include "engine/objects.h"
#include "engine/player_record.h"
#include "engine/rules.h"
#include "engine/world.h"

// Cells the view glides per displayed frame.
static const double glide_step = 0.85;

void player_get_dir(const world &w, int p, int *dx, int *dy, int *dig)
{
    const player_record &r = w.players[p];
    *dig = r.dig;
    switch (r.dir) {
    case 0: *dx = 0; *dy = 0; break;
    case 1: *dx = 0; *dy = -1; break;
    case 2: *dx = 1; *dy = 0; break;
    case 3: *dx = 0; *dy = 1; break;
    case 4: *dx = -1; *dy = 0; break;
    default: break;
    }
}


void player_move(world &w, int p)
{
    int dx = 0, dy = 0, dig = 0;
    player_get_dir(w, p, &dx, &dy, &dig);
    player_record &r = w.players[p];
    r.x += dx;
    r.y += dy;
    world_move(w, r.x - dx, r.y - dy, r.x, r.y, OBJ_PLAYER);
}


void player_beam_to(world &w, int p, int x, int y)
{
    w.players[p].x = x;
    w.players[p].y = y;
    w.players[p].was_teleported = 1;
    if (get_config_bool_debug())
        fprintf(stderr, "Player%d set at %dx%d\n", p, x, y);
}


void player_can_move(world &w, int p, int value)
{
    w.players[p].can_move = value;
    world_sound(w, 5, -1);
}


// One glide step of a view coordinate towards the grid coordinate; it snaps
// when closer than one step so a standing player's view never drifts.
static void glide(double &view, int grid)
{
    const double target = grid;
    if (target > view) {
        view += glide_step;
        if (view > target)
            view = target;
    }
    if (view > target) {
        view -= glide_step;
        if (target > view)
            view = target;
    }
}


void player_next_frame(world &w, int p, int flag)
{
    player_record &r = w.players[p];
    glide(r.view_x, r.x);
    glide(r.view_y, r.y);
    if (flag != 0) {
        if (r.flash > 0)
            r.flash += 1;
        if (r.flash == 5)
            r.flash = 0;
    }
}

void player_get_view(const world &w, int p, int *px, int *py, int tile_w, int tile_h)
{
    *px = (int)(w.players[p].view_x * tile_w);
    *py = (int)(w.players[p].view_y * tile_h);
}

int player_frame(const world &w, int p, int frame)
{
    const int s = (frame / 2) % 3;
    switch (w.players[p].dir) {
    case 3: return s;
    case 2: return s + 3;
    case 4: return s + 6;
    case 1: return s + 9;
    default: return 1;
    }
}


int player_get_id(const world &w, int x, int y)
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        const player_record &r = w.players[p];
        if (r.x == x && r.y == y && r.dead == 0)
            return p;
    }
    // The grid and the records disagree: the world fails with the last
    // record examined, and that record stands in until the tick is over.
    const player_record &last = w.players[PLAYERS_MAX - 1];
    char text[160];
    snprintf(text, sizeof text, "Fatal error. Player lost at %dx%d. playerset at %dx%d dead=%d\n", x, y, last.x,
             last.y, last.dead);
    world_fail(w, text);
    return PLAYERS_MAX - 1;
}

void player_get_position(const world &w, int p, int *x, int *y)
{
    *x = w.players[p].x;
    *y = w.players[p].y;
}

void player_get_view_position(const world &w, int p, double *view_x, double *view_y)
{
    *view_x = w.players[p].view_x;
    *view_y = w.players[p].view_y;
}
