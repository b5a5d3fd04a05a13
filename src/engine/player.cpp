// Placeholder bodies until this rule family is written.
#include "engine/player.h"

#include <cstdio>

int playeritemlist[PLAYER_ITEMS];
static char placeholder_names[4][64];

void player_init(int p, int x, int y, int view_x, int view_y)
{
    (void)p;
    (void)x;
    (void)y;
    (void)view_x;
    (void)view_y;
}

void player_null_score()
{
}

int player_get_score(int p)
{
    (void)p;
    return 0;
}

int player_get_total_score(int p)
{
    (void)p;
    return 0;
}

void player_add_total_score(int p, int n)
{
    (void)p;
    (void)n;
}

void player_lost_total_points(int p, int n)
{
    (void)p;
    (void)n;
}

void player_got_diamond(int p, int colour)
{
    (void)p;
    (void)colour;
}

void player_lost_diamond(int p, int colour)
{
    (void)p;
    (void)colour;
}

int player_get_diamonds_by_colourid(int p, int colour)
{
    (void)p;
    (void)colour;
    return 0;
}

void player_set_success(int p)
{
    (void)p;
}

void player_remove_success(int p)
{
    (void)p;
}

int player_get_success(int p)
{
    (void)p;
    return 0;
}

int player_get_flash(int p)
{
    (void)p;
    return 0;
}

void player_dead(int p)
{
    (void)p;
}

int player_get_dead(int p)
{
    (void)p;
    return 0;
}

void player_set_bombrange(int p, int n)
{
    (void)p;
    (void)n;
}

int player_get_bombrange(int p)
{
    (void)p;
    return 0;
}

void player_bombrange_levelup(int p)
{
    (void)p;
}

void player_set_max_active_bombs(int p, int n)
{
    (void)p;
    (void)n;
}

int player_get_max_active_bombs(int p)
{
    (void)p;
    return 0;
}

void player_max_active_bombs_levelup(int p)
{
    (void)p;
}

void player_invulnerable(int p)
{
    (void)p;
}

void player_decrease_invulnerable_time(int p)
{
    (void)p;
}

int player_get_invulnerable(int p)
{
    (void)p;
    return 0;
}

void player_got_bomb(int p)
{
    (void)p;
}

int player_get_bombs(int p)
{
    (void)p;
    return 0;
}

void player_set_bombs(int p, int n)
{
    (void)p;
    (void)n;
}

int player_get_active_item(int p)
{
    (void)p;
    return 0;
}

void player_set_active_item(int p, int code)
{
    (void)p;
    (void)code;
}

int player_get_active_item_index(int p)
{
    (void)p;
    return 0;
}

int player_get_holds_object(int p)
{
    (void)p;
    return 0;
}

void player_set_holds_object(int p, int code)
{
    (void)p;
    (void)code;
}

int player_was_teleported(int p)
{
    (void)p;
    return 0;
}

const char *player_get_name(int p)
{
    return placeholder_names[p];
}

void player_set_name(int p, const char *text)
{
    snprintf(placeholder_names[p], sizeof placeholder_names[p], "%s", text);
}

void player_set_keys(int p, int up, int right, int down, int left, int dig, int previous_item, int next_item)
{
    (void)p;
    (void)up;
    (void)right;
    (void)down;
    (void)left;
    (void)dig;
    (void)previous_item;
    (void)next_item;
}

void player_get_keys(int p, int *up, int *right, int *down, int *left, int *dig, int *previous_item, int *next_item)
{
    (void)p;
    (void)up;
    (void)right;
    (void)down;
    (void)left;
    (void)dig;
    (void)previous_item;
    (void)next_item;
}

void player_set_default_keys(int p)
{
    (void)p;
}

void player_keypress(int key)
{
    (void)key;
}

void player_keydepress(int key)
{
    (void)key;
}

void player_get_dir(int p, int *dx, int *dy, int *dig)
{
    (void)p;
    (void)dx;
    (void)dy;
    (void)dig;
}

void player_move(int p)
{
    (void)p;
}

void player_beam_to(int p, int x, int y)
{
    (void)p;
    (void)x;
    (void)y;
}

void player_can_move(int p, int value)
{
    (void)p;
    (void)value;
}

void player_next_frame(int p, int flag)
{
    (void)p;
    (void)flag;
}

void player_get_view(int p, int *px, int *py, int tile_w, int tile_h)
{
    (void)p;
    (void)px;
    (void)py;
    (void)tile_w;
    (void)tile_h;
}

int player_frame(int p, int frame)
{
    (void)p;
    (void)frame;
    return 0;
}

int player_get_id(int x, int y)
{
    (void)x;
    (void)y;
    return 0;
}

void player_get_position(int p, int *x, int *y)
{
    (void)p;
    (void)x;
    (void)y;
}

void player_get_view_position(int p, double *view_x, double *view_y)
{
    (void)p;
    (void)view_x;
    (void)view_y;
}
