// Handing input records to the simulation and taking them from it.
#include "engine/input.h"

#include "engine/objects.h"
#include "engine/player_record.h"
#include "engine/rules.h"
#include "engine/world.h"

// The monster codes behind the freeze bits, in bit order.
static const int freeze_codes[4] = {OBJ_MONSTER_B, OBJ_MONSTER_F, OBJ_MONSTER_M, OBJ_MONSTER_SMALL_M};

bool tick_input::operator==(const tick_input &o) const
{
    for (int p = 0; p < PLAYERS_MAX; p++)
        if (players[p] != o.players[p])
            return false;
    // Equality covers the freeze bits too, so two ticks with the same player records still differ
    // when one froze a monster kind.
    return frozen == o.frozen;
}

int input_use_max() { return OBJ_BOMB + 1; }

int input_valid(const tick_input &in)
{
    // The fields are unsigned, so only their upper bounds need a test.
    for (const input_record &r : in.players)
        if (r.dir > 4 || r.use > input_use_max() || r.item >= PLAYER_ITEMS)
            return 0;
    // A bit above the four known ones makes the record invalid: 16 & ~15 leaves 16.
    return (in.frozen & ~FREEZE_ALL) == 0;
}

void input_capture(const world &w, tick_input *out)
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        const player_record &r = w.players[p];
        input_record &o = out->players[p];
        // Both ends are tested before the cast, because a negative direction narrowed to uint8_t
        // would come out as a large number: -1 as 255.
        o.dir = (uint8_t)(r.dir >= 0 && r.dir <= 4 ? r.dir : 0);
        o.use = (uint8_t)(r.dig >= 0 && r.dig <= input_use_max() ? r.dig : 0);
        o.item = (uint8_t)(r.active_item_index >= 0 && r.active_item_index < PLAYER_ITEMS ? r.active_item_index : 0);
    }
    out->frozen = 0;
    // The flag may hold a nonzero value other than 1; it is recorded as one bit and comes back as
    // 1.
    for (int b = 0; b < 4; b++)
        if (w.monster_AI_disabled[freeze_codes[b]] != 0)
            out->frozen |= (uint8_t)(1 << b);
}

void game_tick_input(world &w, const tick_input &in)
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        const input_record &i = in.players[p];
        player_record &r = w.players[p];
        r.dir = i.dir <= 4 ? i.dir : 0;
        r.dig = i.use <= input_use_max() ? i.use : 0;
        // Too large an item becomes the last one, while a bad direction or use becomes 0. The
        // index must be in range before the next line reads playeritemlist with it.
        r.active_item_index = i.item < PLAYER_ITEMS ? i.item : PLAYER_ITEMS - 1;
        r.active_item = playeritemlist[r.active_item_index];
    }
    // All four flags are written on every call, so a clear bit unfreezes its kind. With frozen 5,
    // OBJ_MONSTER_B and OBJ_MONSTER_M stand still and the other two move.
    for (int b = 0; b < 4; b++)
        w.monster_AI_disabled[freeze_codes[b]] = (in.frozen >> b) & 1;
}
