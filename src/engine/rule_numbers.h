// The numbers the rules are made of, by name: the start-of-level freeze,
// the generators' stock and the mower's holder. The bomb fuse's numbers are
// beside the bomb rules (engine/rules.h).
#ifndef KORVADEL_RULE_NUMBERS_H
#define KORVADEL_RULE_NUMBERS_H

// A level starts frozen: while the frame counter (two frames a tick) is at
// or below this one nothing moves, no fuse burns and the computer players
// wait. The main pass only marks the players and the doors meanwhile.
constexpr int FREEZE_LAST_FRAME = 59;
// A landing is heard only from the frame after this one on (a frame past
// the freeze, so the objects that settle on the first tick stay silent).
constexpr int LANDING_SOUND_AFTER_FRAME = 60;

// The stock of a generator drawn in a level file ('G', 'S'), and of one a
// player puts down with the cheat keys.
constexpr int GENERATOR_STOCK = 30;
constexpr int GENERATOR_CHEAT_STOCK = 10;

// Layer map_object_hold_by_player of a mower nobody holds: at least this
// (a mower let go holds MOWER_FREE + the number of players), above every
// player index.
constexpr int MOWER_FREE = 1000;

#endif
