// Whole worlds as values: a new world, a copy of one into another, and the
// first place where two differ. A copy runs on by itself: the rules take the
// world they act on (engine/rules.h, engine/play.h).
#ifndef KORVADEL_WORLD_COPY_H
#define KORVADEL_WORLD_COPY_H

#include "engine/world.h"

// A side world (world.h) of zeros with the defaults of a fresh process, on
// the heap (a world is too large for a stack); free it with world_free.
world *world_new();
void world_free(world *w);

// Makes dst the same world as src (dst stays a side world or the game's). Only the rows either of them may use are
// copied (world_rows), so copying a small level costs little.
void world_copy(world &dst, const world &src);

// Where two worlds first differ: a layer's cell, or another value by name.
struct world_difference {
    int layer;          // layer number (world_layer_name), -1 for another value
    int x, y;           // the cell, for a layer
    const char *what;   // the layer's or the value's name
    long long a, b;     // the two values
};

// 1 and *out (may be null) filled when a and b differ in anything the world
// checksum covers: the level values, the layers over the level (the layers
// in their order, each row by row), the teleporters, the game values, the
// records of the players who play and the generator. 0 when they are the
// same. For a player's value x is the player. The tick's lists (bombs,
// teleporter cells, world.h) follow from the layers and are left out.
int world_compare(const world &a, const world &b, world_difference *out);

#endif
