// One input record per player per tick: the only way input reaches the
// rules. Keys, pads, computer players, tapes and remote machines all fill
// these records; game_tick_input hands one tick's worth to the simulation.
#ifndef KORVADEL_INPUT_H
#define KORVADEL_INPUT_H

#include <cstdint>

#include "engine/player.h"

// What one player asks for in one tick.
struct input_record {
    uint8_t dir;   // held direction: 0 none, 1 up, 2 right, 3 down, 4 left
    uint8_t use;   // dig/use held: 0 no, else the object code it uses + 1
    uint8_t item;  // the selected item, an index into playeritemlist
    bool operator==(const input_record &o) const { return dir == o.dir && use == o.use && item == o.item; }
    bool operator!=(const input_record &o) const { return !(*this == o); }
};

// The monster kinds whose movement a cheat key froze, one bit each.
enum input_freeze_bit {
    FREEZE_MONSTER_B = 1 << 0,
    FREEZE_MONSTER_F = 1 << 1,
    FREEZE_MONSTER_M = 1 << 2,
    FREEZE_MONSTER_SMALL_M = 1 << 3,
    FREEZE_ALL = 15,
};

// One tick's input: a record per player and the tick's global switches.
struct tick_input {
    input_record players[PLAYERS_MAX];
    uint8_t frozen;  // input_freeze_bit
    bool operator==(const tick_input &o) const;
    bool operator!=(const tick_input &o) const { return !(*this == o); }
};

// Largest use value a record may carry (the highest item or cheat code + 1).
int input_use_max();

// 1 when every field is in range (a record from a tape or the network).
int input_valid(const tick_input &in);

// The controls the simulation holds now (after a level start they are the
// fresh players' ones), so a source can continue from them.
struct world;
void input_capture(const world &w, tick_input *out);

// Hands one tick's input to the simulation: the players' held direction,
// dig request and item, and the monster freezes. Called once per tick,
// right before game_tick_simulate. An invalid record is clamped into range.
void game_tick_input(world &w, const tick_input &in);

// What a key binding does to a tick's records, exactly as the keys always
// did: the last direction pressed is held until its own key is released;
// dig asks for the selected item as it was when dig went down; the item keys
// step through the list (only the first three without cheats); with cheats
// on, F1 to F5 and F7 make player 1's dig key lay diamonds, boulders, earth,
// walls, monsters or generators; F6 is everybody's dig key at once.
void input_key_down(tick_input &in, int key);
void input_key_up(tick_input &in, int key);

// The key codes of the function keys the records know.
enum input_function_key {
    INPUT_KEY_F1 = 282,
    INPUT_KEY_F6 = 287,
    INPUT_KEY_F7 = 288,
};

#endif
