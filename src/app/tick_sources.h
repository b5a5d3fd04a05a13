// Who plays each seat in a tick. The play loop starts from the keyboard's
// records and lets every registered source have its say, in order of rank:
// pads merge into their players' records, computer players fill their
// seats, the network swaps in the remote machines' records. Whatever comes
// out is what the tick gets and what the tape records.
#ifndef KORVADEL_TICK_SOURCES_H
#define KORVADEL_TICK_SOURCES_H

#include "engine/input.h"

// A source: changes the records of the seats it plays. It returns 1 when
// the tick may run, 0 when the game is to leave the level for the menu
// (a network game that lost its peers).
typedef int (*tick_source)(tick_input *in);

// Registers fn at rank (lower ranks run first); the same fn again is
// ignored. Ranks used: 10 pads, 20 computer players, 30 the network.
void tick_sources_add(int rank, tick_source fn);
void tick_sources_remove(tick_source fn);

// The play loop, once per tick after the event poll: in starts as the
// keyboard's records; 0 when a source asked to leave.
int tick_sources_fill(tick_input *in);

#endif
