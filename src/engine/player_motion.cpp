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

// Cells the view glides per displayed frame.
static const double glide_step = 0.85;

void player_get_dir(int p, int *dx, int *dy, int *dig)
{
    const player_record &r = players[p];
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

void player_move(int p)
{
    int dx = 0, dy = 0, dig = 0;
    player_get_dir(p, &dx, &dy, &dig);
    players[p].x += dx;
    players[p].y += dy;
    moves_note(players[p].x - dx, players[p].y - dy, players[p].x, players[p].y, OBJ_PLAYER);
}

void player_beam_to(int p, int x, int y)
{
    players[p].x = x;
    players[p].y = y;
    players[p].was_teleported = 1;
    if (get_config_bool_debug())
        fprintf(stderr, "Player%d set at %dx%d\n", p, x, y);
}

void player_can_move(int p, int value)
{
    players[p].can_move = value;
    play_sound(5, -1);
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

void player_next_frame(int p, int flag)
{
    player_record &r = players[p];
    glide(r.view_x, r.x);
    glide(r.view_y, r.y);
    if (flag != 0) {
        if (r.flash > 0)
            r.flash += 1;
        if (r.flash == 5)
            r.flash = 0;
    }
}

void player_get_view(int p, int *px, int *py, int tile_w, int tile_h)
{
    *px = (int)(players[p].view_x * tile_w);
    *py = (int)(players[p].view_y * tile_h);
}

int player_frame(int p, int frame)
{
    const int s = (frame / 2) % 3;
    switch (players[p].dir) {
    case 3: return s;
    case 2: return s + 3;
    case 4: return s + 6;
    case 1: return s + 9;
    default: return 1;
    }
}

int player_get_id(int x, int y)
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        if (players[p].x == x && players[p].y == y && players[p].dead == 0)
            return p;
    }
    // The grid and the records disagree; show the last record examined.
    const player_record &last = players[PLAYERS_MAX - 1];
    fprintf(stderr, "Fatal error. Player lost at %dx%d. playerset at %dx%d dead=%d\n", x, y, last.x, last.y,
            last.dead);
    exit(1);
}

void player_get_position(int p, int *x, int *y)
{
    *x = players[p].x;
    *y = players[p].y;
}

void player_get_view_position(int p, double *view_x, double *view_y)
{
    *view_x = players[p].view_x;
    *view_y = players[p].view_y;
}
