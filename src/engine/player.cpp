// The four player records: life, scores, diamonds, bombs, items and names.
#include "engine/player.h"

#include <cstdio>
#include <cstring>

#include "engine/configfile.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/player_record.h"
#include "engine/rules.h"
#include "engine/world.h"

// Game state of a player lives in the world passed in, so two worlds can run side by side, while
// the names here and the item list are global and shared by every world. player_init puts a record
// into its starting state; the small functions after it then read or change single fields without
// range checks. Level score and total score are separate: the total changes only through its own
// functions, such as when the tick adds the level score before a reload.
player_binding player_bindings[PLAYERS_MAX];

// What a dig key can use, in the order the item keys step through it.
static const int item_list_order[PLAYER_ITEMS] = {
    OBJ_FREE,    OBJ_BOMB,      OBJ_DIAMOND,           OBJ_DIRT,
    OBJ_WALL,    OBJ_BOULDER,   OBJ_EXIT,              OBJ_MONSTER_M,
    OBJ_DIAMOND_GENERATOR,      OBJ_BOULDER_GENERATOR, OBJ_MOWER,
};

void player_init(world &w, int p, int x, int y, int view_x, int view_y)
{
    player_record &r = w.players[p];
    // The list is refilled on each init and must be complete before the active item is looked up
    // in it below.
    for (int i = 0; i < PLAYER_ITEMS; i++)
        playeritemlist[i] = item_list_order[i];

    // Only the level score starts again; total_score is left alone, so it carries over until
    // player_null_score.
    r.score = 0;
    r.x = x;
    r.y = y;
    r.view_x = view_x;
    r.view_y = view_y;
    r.dir = 0;
    r.dig = 0;
    r.flash = 0;
    r.success = 0;
    r.dead = 0;
    r.holds_object = 0;
    r.was_teleported = 0;
    for (int c = 0; c < 5; c++)
        r.diamonds[c] = 0;

    if (w.mode_ID == BOMBERDASH) {
        // Bombers start with a full stock and the bomb in hand.
        r.bombs = 99;
        // Index 1 of the list is OBJ_BOMB; the other modes start at index 0, OBJ_FREE.
        r.active_item_index = 1;
        r.max_active_bombs = 1;
    } else {
        r.bombs = 0;
        r.active_item_index = 0;
        r.max_active_bombs = 100;
    }
    r.active_item = playeritemlist[r.active_item_index];
    r.bombrange = 1;
    // With godmode the value starts at -1, apart from the 100 that player_invulnerable sets and
    // counts down from.
    r.invulnerable = get_config_bool_cheats_godmode() ? -1 : 0;
}

int player_get_score(const world &w, int p) { return w.players[p].score; }
int player_get_total_score(const world &w, int p) { return w.players[p].total_score; }
void player_add_total_score(world &w, int p, int n) { w.players[p].total_score += n; }

// The score rises for any colour, but only colours 0 to 4 have a count: colour 7 takes a score of
// 3 to 4 and leaves all five counts as they were.
void player_got_diamond(world &w, int p, int colour)
{
    player_record &r = w.players[p];
    r.score += 1;
    if (colour >= 0 && colour < 5)
        r.diamonds[colour] += 1;
    if (get_config_bool_debug())
        fprintf(stderr, "Player%d got diamond with colour %d\n", p, colour);
    world_sound(w, 7, -1);
}

// Mirrors player_got_diamond, down to the sound number, so a gain and a loss of the same colour
// cancel out. Nothing stops at 0: a loss at score 0 gives -1.
void player_lost_diamond(world &w, int p, int colour)
{
    player_record &r = w.players[p];
    r.score -= 1;
    if (colour >= 0 && colour < 5)
        r.diamonds[colour] -= 1;
    world_sound(w, 7, -1);
}

int player_get_diamonds_by_colourid(const world &w, int p, int colour)
{
    return colour >= 0 && colour < 5 ? w.players[p].diamonds[colour] : 0;
}

void player_set_success(world &w, int p)
{
    w.players[p].flash = 1;
    w.players[p].success = 1;
}

void player_remove_success(world &w, int p)
{
    w.players[p].flash = 0;
    w.players[p].success = 0;
}

int player_get_success(const world &w, int p) { return w.players[p].success; }

// Only the flag changes; the position stays in the record, which is why the debug line can still
// print it.
void player_dead(world &w, int p)
{
    w.players[p].dead = 1;
    if (get_config_bool_debug())
        fprintf(stderr, "Player%d  died at %dx%d\n", p, w.players[p].x, w.players[p].y);
}

int player_get_bombrange(const world &w, int p) { return w.players[p].bombrange; }
void player_bombrange_levelup(world &w, int p) { w.players[p].bombrange += 1; }
int player_get_max_active_bombs(const world &w, int p) { return w.players[p].max_active_bombs; }
void player_max_active_bombs_levelup(world &w, int p) { w.players[p].max_active_bombs += 1; }
void player_invulnerable(world &w, int p) { w.players[p].invulnerable = 100; }
// Takes off exactly 1 whatever the value, so the caller decides when the countdown ends.
void player_decrease_invulnerable_time(world &w, int p) { w.players[p].invulnerable -= 1; }
int player_get_invulnerable(const world &w, int p) { return w.players[p].invulnerable; }

void player_got_bomb(world &w, int p)
{
    w.players[p].bombs += 1;
    world_sound(w, 10, -1);
}

int player_get_bombs(const world &w, int p) { return w.players[p].bombs; }
void player_set_bombs(world &w, int p, int n) { w.players[p].bombs = n; }
int player_get_holds_object(const world &w, int p) { return w.players[p].holds_object; }
void player_set_holds_object(world &w, int p, int code) { w.players[p].holds_object = code; }

// Clears all the records, whether or not that player takes part.
void player_null_score(world &w)
{
    for (int p = 0; p < PLAYERS_MAX; p++)
        w.players[p].total_score = 0;
}

void player_lost_total_points(world &w, int p, int n) { w.players[p].total_score -= n; }
int player_get_flash(const world &w, int p) { return w.players[p].flash; }
int player_get_dead(const world &w, int p) { return w.players[p].dead; }
void player_set_bombrange(world &w, int p, int n) { w.players[p].bombrange = n; }
void player_set_max_active_bombs(world &w, int p, int n) { w.players[p].max_active_bombs = n; }
int player_get_active_item(const world &w, int p) { return w.players[p].active_item; }
void player_set_active_item(world &w, int p, int code) { w.players[p].active_item = code; }
int player_get_active_item_index(const world &w, int p) { return w.players[p].active_item_index; }
int player_was_teleported(const world &w, int p) { return w.players[p].was_teleported; }

// The pointer leads into the live storage, so a later player_set_name changes the text it shows.
const char *player_get_name(int p) { return player_bindings[p].name; }

void player_set_name(int p, const char *text)
{
    char *name = player_bindings[p].name;
    if (text == nullptr)
        text = "";
    // The name handed back to itself is already in place.
    if (text == name)
        return;
    // The length is measured before anything is written, and a longer text is cut to leave room
    // for the terminator.
    size_t n = strlen(text);
    if (n > sizeof player_bindings[p].name - 1)
        n = sizeof player_bindings[p].name - 1;
    // The text may be a tail of the name itself, so the ranges can overlap: with "Anna" stored,
    // passing name + 2 gives "na".
    memmove(name, text, n);
    name[n] = '\0';
}
