// Who plays each seat in a tick. The play loop starts from the keyboard's
// records and lets every registered source have its say, in order of rank:
// pads merge into their players' records, computer players fill their
// seats, the network swaps in the remote machines' records. Whatever comes
// out is what the tick gets and what the tape records.
#ifndef KORVADEL_TICK_SOURCES_H
#define KORVADEL_TICK_SOURCES_H

#include "engine/input.h"

// A source: changes the records of the seats it plays. It returns
// TICK_SOURCE_GO when the tick may run, TICK_SOURCE_LEAVE when the game is
// to leave the level for the menu (a network game that lost its peers),
// TICK_SOURCE_SKIP when the game's world has no tick this time but the
// frames are drawn and paced as ever (a network game running ahead of the
// frames it has).
enum tick_source_result {
    TICK_SOURCE_LEAVE = 0,
    TICK_SOURCE_GO = 1,
    TICK_SOURCE_SKIP = 2,
};
typedef int (*tick_source)(tick_input *in);

// Registers fn at rank (lower ranks run first); the same fn again is
// ignored. Ranks used: 10 pads, 20 computer players, 30 the network.
void tick_sources_add(int rank, tick_source fn);
void tick_sources_remove(tick_source fn);

// The play loop, once per tick after the event poll: in starts as the
// keyboard's records; a tick_source_result (LEAVE when any source asked
// to leave, else SKIP when any asked to skip).
int tick_sources_fill(tick_input *in);

#endif
