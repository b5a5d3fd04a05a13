// Key bindings of the four players and what a key press or release does to
// their held direction, dig request and selected item.
#include "engine/player.h"

#include "engine/configfile.h"
#include "engine/objects.h"
#include "engine/player_record.h"

int playeritemlist[PLAYER_ITEMS];

// SDL 1.2 key symbols used here (the engine does not include SDL).
enum {
    KEY_F1 = 282,
    KEY_F2 = 283,
    KEY_F3 = 284,
    KEY_F4 = 285,
    KEY_F5 = 286,
    KEY_F6 = 287,
    KEY_F7 = 288,
};

void player_set_keys(int p, int up, int right, int down, int left, int dig, int previous_item, int next_item)
{
    player_record &r = players[p];
    r.key_up = up;
    r.key_right = right;
    r.key_down = down;
    r.key_left = left;
    r.key_dig = dig;
    r.key_previous_item = previous_item;
    r.key_next_item = next_item;
}

void player_get_keys(int p, int *up, int *right, int *down, int *left, int *dig, int *previous_item, int *next_item)
{
    const player_record &r = players[p];
    *up = r.key_up;
    *right = r.key_right;
    *down = r.key_down;
    *left = r.key_left;
    *dig = r.key_dig;
    *previous_item = r.key_previous_item;
    *next_item = r.key_next_item;
}

void player_set_default_keys(int p)
{
    // up, right, down, left, dig, previous item, next item
    static const int defaults[PLAYERS_MAX][7] = {
        {273, 275, 274, 276, 305, 35, 43},   // arrows, right ctrl, # and +
        {119, 100, 115, 97, 9, 113, 101},    // w d s a, tab, q and e
        {264, 262, 261, 260, 256, 269, 270}, // keypad 8 6 5 4, 0, - and +
        {105, 108, 107, 106, 110, 117, 111}, // i l k j, n, u and o
    };
    if (p < 0 || p >= PLAYERS_MAX)
        return;
    const int *k = defaults[p];
    player_set_keys(p, k[0], k[1], k[2], k[3], k[4], k[5], k[6]);
}

void player_keypress(int key)
{
    const int cheats = get_config_bool_cheats();
    for (int p = 0; p < PLAYERS_MAX; p++) {
        player_record &r = players[p];
        if (key == r.key_up)
            r.dir = 1;
        if (key == r.key_right)
            r.dir = 2;
        if (key == r.key_down)
            r.dir = 3;
        if (key == r.key_left)
            r.dir = 4;
        if (key == r.key_dig)
            r.dig = r.active_item + 1;
        if (key == r.key_previous_item && r.active_item_index > 0)
            r.active_item_index -= 1;
        if (key == r.key_next_item) {
            if (cheats) {
                if (r.active_item_index < PLAYER_ITEMS - 1)
                    r.active_item_index += 1;
            } else if (r.active_item_index <= 1) {
                r.active_item_index += 1;
            }
        }
        // An index set from outside never reads past the list.
        if (r.active_item_index < 0)
            r.active_item_index = 0;
        if (r.active_item_index > PLAYER_ITEMS - 1)
            r.active_item_index = PLAYER_ITEMS - 1;
        r.active_item = playeritemlist[r.active_item_index];

        if (cheats && p == 0) {
            switch (key) {
            case KEY_F1: r.dig = OBJ_DIAMOND + 1; break;
            case KEY_F2: r.dig = OBJ_BOULDER + 1; break;
            case KEY_F3: r.dig = OBJ_DIRT + 1; break;
            case KEY_F4: r.dig = OBJ_WALL + 1; break;
            case KEY_F5: r.dig = OBJ_MONSTER_M + 1; break;
            case KEY_F7: r.dig = OBJ_DIAMOND_GENERATOR + 1; break;
            default: break;
            }
        }
        // F6 is everybody's dig key at once.
        if (key == KEY_F6)
            r.dig = r.active_item + 1;
    }
}

void player_keydepress(int key)
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        player_record &r = players[p];
        if (key == r.key_up && r.dir == 1)
            r.dir = 0;
        if (key == r.key_right && r.dir == 2)
            r.dir = 0;
        if (key == r.key_down && r.dir == 3)
            r.dir = 0;
        if (key == r.key_left && r.dir == 4)
            r.dir = 0;
        if (key == r.key_dig)
            r.dig = 0;
    }
}
