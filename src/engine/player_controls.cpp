// Key bindings of the four players and what a key press or release does to
// a tick's input records: held direction, dig request and selected item.
#include "engine/input.h"
#include "engine/player.h"

#include "engine/configfile.h"
#include "engine/objects.h"
#include "engine/player_record.h"

int playeritemlist[PLAYER_ITEMS];

// What player 1's dig key lays while a cheat key F1..F5 or F7 is down.
static int cheat_code(int key)
{
    switch (key) {
    case INPUT_KEY_F1 + 0: return OBJ_DIAMOND;
    case INPUT_KEY_F1 + 1: return OBJ_BOULDER;
    case INPUT_KEY_F1 + 2: return OBJ_DIRT;
    case INPUT_KEY_F1 + 3: return OBJ_WALL;
    case INPUT_KEY_F1 + 4: return OBJ_MONSTER_M;
    case INPUT_KEY_F7: return OBJ_DIAMOND_GENERATOR;
    default: return -1;
    }
}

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

void input_key_down(tick_input &in, int key)
{
    const int cheats = get_config_bool_cheats();
    for (int p = 0; p < PLAYERS_MAX; p++) {
        const player_record &keys = players[p];
        input_record &r = in.players[p];
        int index = r.item;
        if (key == keys.key_up)
            r.dir = 1;
        if (key == keys.key_right)
            r.dir = 2;
        if (key == keys.key_down)
            r.dir = 3;
        if (key == keys.key_left)
            r.dir = 4;
        if (key == keys.key_dig)
            r.use = (uint8_t)(playeritemlist[index] + 1);
        if (key == keys.key_previous_item && index > 0)
            index -= 1;
        if (key == keys.key_next_item) {
            if (cheats) {
                if (index < PLAYER_ITEMS - 1)
                    index += 1;
            } else if (index <= 1) {
                index += 1;
            }
        }
        if (index < 0)
            index = 0;
        if (index > PLAYER_ITEMS - 1)
            index = PLAYER_ITEMS - 1;
        r.item = (uint8_t)index;

        const int cheat = cheat_code(key);
        if (cheats && p == 0 && cheat >= 0)
            r.use = (uint8_t)(cheat + 1);
        // F6 is everybody's dig key at once.
        if (key == INPUT_KEY_F6)
            r.use = (uint8_t)(playeritemlist[index] + 1);
    }
}

void input_key_up(tick_input &in, int key)
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        const player_record &keys = players[p];
        input_record &r = in.players[p];
        if (key == keys.key_up && r.dir == 1)
            r.dir = 0;
        if (key == keys.key_right && r.dir == 2)
            r.dir = 0;
        if (key == keys.key_down && r.dir == 3)
            r.dir = 0;
        if (key == keys.key_left && r.dir == 4)
            r.dir = 0;
        if (key == keys.key_dig)
            r.use = 0;
    }
}

// The key functions of old: one key at once, straight into the records.
void player_keypress(int key)
{
    tick_input in;
    input_capture(&in);
    input_key_down(in, key);
    game_tick_input(in);
}

void player_keydepress(int key)
{
    tick_input in;
    input_capture(&in);
    input_key_up(in, key);
    game_tick_input(in);
}
