// Key bindings of the four players and what a key press or release does to
// a tick's input records: held direction, dig request and selected item;
// the pads' players; the bindings kept in korvadel-extras.cfg.
#include "engine/controls.h"
#include "engine/input.h"
#include "engine/player.h"

#include <cstdio>

#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/objects.h"
#include "engine/player_record.h"

int playeritemlist[PLAYER_ITEMS];

static int pad_players[PADS_MAX] = {0, 1, 2, 3, -1, -1, -1, -1};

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
    player_binding &r = player_bindings[p];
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
    const player_binding &r = player_bindings[p];
    *up = r.key_up;
    *right = r.key_right;
    *down = r.key_down;
    *left = r.key_left;
    *dig = r.key_dig;
    *previous_item = r.key_previous_item;
    *next_item = r.key_next_item;
}

// up, right, down, left, dig, previous item, next item
static const int native_default_keys[PLAYERS_MAX][7] = {
    {273, 275, 274, 276, 305, 35, 43},   // arrows, right ctrl, # and +
    {119, 100, 115, 97, 9, 113, 101},    // w d s a, tab, q and e
    {264, 262, 261, 260, 256, 269, 270}, // keypad 8 6 5 4, 0, - and +
    {105, 108, 107, 106, 110, 117, 111}, // i l k j, n, u and o
};
static const int (*default_keys)[7] = native_default_keys;

void player_use_default_keys(const int (*table)[7]) { default_keys = table != nullptr ? table : native_default_keys; }

void player_set_default_keys(int p)
{
    if (p < 0 || p >= PLAYERS_MAX)
        return;
    const int *k = default_keys[p];
    player_set_keys(p, k[0], k[1], k[2], k[3], k[4], k[5], k[6]);
    pad_set_player(p, p);
}

// One player's record after a press of the controls in pressed (one bit
// per input_control): directions in table order so the later one wins, dig,
// the item steps; the selected item is clamped whatever was pressed.
static void controls_down(input_record &r, int pressed, int cheats)
{
    int index = r.item;
    if (pressed & (1 << CONTROL_UP))
        r.dir = 1;
    if (pressed & (1 << CONTROL_RIGHT))
        r.dir = 2;
    if (pressed & (1 << CONTROL_DOWN))
        r.dir = 3;
    if (pressed & (1 << CONTROL_LEFT))
        r.dir = 4;
    if (pressed & (1 << CONTROL_DIG))
        r.use = (uint8_t)(playeritemlist[index] + 1);
    if ((pressed & (1 << CONTROL_PREVIOUS_ITEM)) && index > 0)
        index -= 1;
    if (pressed & (1 << CONTROL_NEXT_ITEM)) {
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
}

static void controls_up(input_record &r, int released)
{
    for (int c = CONTROL_UP; c <= CONTROL_LEFT; c++)
        if ((released & (1 << c)) && r.dir == c + 1)
            r.dir = 0;
    if (released & (1 << CONTROL_DIG))
        r.use = 0;
}

// The controls of player p that key is bound to, one bit each.
static int controls_of_key(int p, int key)
{
    const player_binding &k = player_bindings[p];
    const int bound[CONTROLS] = {k.key_up, k.key_right, k.key_down, k.key_left,
                                 k.key_dig, k.key_previous_item, k.key_next_item};
    int bits = 0;
    for (int c = 0; c < CONTROLS; c++)
        if (key == bound[c])
            bits |= 1 << c;
    return bits;
}

void input_key_down(tick_input &in, int key)
{
    const int cheats = get_config_bool_cheats();
    for (int p = 0; p < PLAYERS_MAX; p++) {
        input_record &r = in.players[p];
        controls_down(r, controls_of_key(p, key), cheats);

        const int cheat = cheat_code(key);
        if (cheats && p == 0 && cheat >= 0)
            r.use = (uint8_t)(cheat + 1);
        // F6 is everybody's dig key at once.
        if (key == INPUT_KEY_F6)
            r.use = (uint8_t)(playeritemlist[r.item] + 1);
    }
}

void input_key_up(tick_input &in, int key)
{
    for (int p = 0; p < PLAYERS_MAX; p++)
        controls_up(in.players[p], controls_of_key(p, key));
}

void input_control_down(tick_input &in, int p, int control)
{
    if (p >= 0 && p < PLAYERS_MAX && control >= 0 && control < CONTROLS)
        controls_down(in.players[p], 1 << control, get_config_bool_cheats());
}

void input_control_up(tick_input &in, int p, int control)
{
    if (p >= 0 && p < PLAYERS_MAX && control >= 0 && control < CONTROLS)
        controls_up(in.players[p], 1 << control);
}

// The key functions of old: one key at once, straight into the records.
void player_keypress(world &w, int key)
{
    tick_input in;
    input_capture(w, &in);
    input_key_down(in, key);
    game_tick_input(w, in);
}

void player_keydepress(world &w, int key)
{
    tick_input in;
    input_capture(w, &in);
    input_key_up(in, key);
    game_tick_input(w, in);
}

// ---------------------------------------------------------------------------
// Pads' players and the kept bindings

int pad_player(int pad) { return pad >= 0 && pad < PADS_MAX ? pad_players[pad] : -1; }

void pad_set_player(int pad, int player)
{
    if (pad >= 0 && pad < PADS_MAX)
        pad_players[pad] = player >= 0 && player < PLAYERS_MAX ? player : -1;
}

// The settings: player1_up .. player4_next_item hold a key or pad code,
// pad1_player .. pad8_player the player a pad drives (0 for none).
static_assert(setting::player_key.size == PLAYERS_MAX * CONTROLS && setting::pad_player.size == PADS_MAX,
              "a key setting for each player's control, a player setting for each pad");
static_assert(extras_table[setting::player_key.first].max == PAD_CODE_LAST, "a control takes every pad code");
static_assert(extras_table[setting::pad_player.first].max == PLAYERS_MAX, "a pad drives one of the players");

void player_controls_load()
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        int k[CONTROLS];
        for (int c = 0; c < CONTROLS; c++)
            k[c] = extras_get(setting::player_control(p, c));
        player_set_keys(p, k[0], k[1], k[2], k[3], k[4], k[5], k[6]);
    }
    for (int pad = 0; pad < PADS_MAX; pad++)
        pad_set_player(pad, extras_get(setting::pad_player.at(pad)) - 1);
}

void player_controls_store()
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        int k[CONTROLS];
        player_get_keys(p, &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6]);
        for (int c = 0; c < CONTROLS; c++)
            extras_set(setting::player_control(p, c), k[c]);
    }
    for (int pad = 0; pad < PADS_MAX; pad++)
        extras_set(setting::pad_player.at(pad), pad_player(pad) + 1);
}
