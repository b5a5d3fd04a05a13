// The four player records: position, glide, held keys and bindings, scores,
// diamonds by colour, bombs, items, powers and name. Player indexes 0..3 are
// not checked.
#ifndef KORVADEL_PLAYER_H
#define KORVADEL_PLAYER_H

#define PLAYERS_MAX 4
#define PLAYER_ITEMS 11

struct world;

// The records of the world given.
void player_init(world &w, int p, int x, int y, int view_x, int view_y);
void player_null_score(world &w);  // every total score 0
int player_get_score(const world &w, int p);
int player_get_total_score(const world &w, int p);
void player_add_total_score(world &w, int p, int n);
void player_got_diamond(world &w, int p, int colour);
void player_lost_diamond(world &w, int p, int colour);
int player_get_diamonds_by_colourid(const world &w, int p, int colour);
void player_set_success(world &w, int p);
void player_remove_success(world &w, int p);
int player_get_success(const world &w, int p);
void player_dead(world &w, int p);
int player_get_bombrange(const world &w, int p);
void player_bombrange_levelup(world &w, int p);
int player_get_max_active_bombs(const world &w, int p);
void player_max_active_bombs_levelup(world &w, int p);
void player_invulnerable(world &w, int p);
void player_decrease_invulnerable_time(world &w, int p);
int player_get_invulnerable(const world &w, int p);
void player_got_bomb(world &w, int p);
int player_get_bombs(const world &w, int p);
void player_set_bombs(world &w, int p, int n);
int player_get_holds_object(const world &w, int p);
void player_set_holds_object(world &w, int p, int code);
void player_get_dir(const world &w, int p, int *dx, int *dy, int *dig);
void player_move(world &w, int p);
void player_beam_to(world &w, int p, int x, int y);
void player_can_move(world &w, int p, int value);
void player_next_frame(world &w, int p, int flag);
// The living player whose record stands at (x, y). When none does, the
// records and the grid disagree: w fails (world_fail) and the last record's
// number comes back.
int player_get_id(const world &w, int x, int y);

void player_lost_total_points(world &w, int p, int n);
int player_get_flash(const world &w, int p);
int player_get_dead(const world &w, int p);
void player_set_bombrange(world &w, int p, int n);
void player_set_max_active_bombs(world &w, int p, int n);
int player_get_active_item(const world &w, int p);
void player_set_active_item(world &w, int p, int code);
int player_get_active_item_index(const world &w, int p);
int player_was_teleported(const world &w, int p);
void player_get_view(const world &w, int p, int *px, int *py, int tile_w, int tile_h);
int player_frame(const world &w, int p, int frame);
void player_get_position(const world &w, int p, int *x, int *y);
void player_get_view_position(const world &w, int p, double *view_x, double *view_y);

// Name: the record's own storage, at most 63 characters.
const char *player_get_name(int p);
void player_set_name(int p, const char *text);

// Controls and key bindings.
extern int playeritemlist[PLAYER_ITEMS];
void player_set_keys(int p, int up, int right, int down, int left, int dig, int previous_item, int next_item);
void player_get_keys(int p, int *up, int *right, int *down, int *left, int *dig, int *previous_item, int *next_item);
void player_set_default_keys(int p);
// The table player_set_default_keys takes the keys from (four rows of up,
// right, down, left, dig, previous item, next item); nullptr gives back the
// game's own. The browser build has its own, as the browser keeps some keys.
void player_use_default_keys(const int (*table)[7]);
void player_keypress(world &w, int key);
void player_keydepress(world &w, int key);

#endif
