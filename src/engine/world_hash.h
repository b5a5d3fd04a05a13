// A 64-bit checksum of everything the rules read or write: every layer over
// the level, the teleporter table, the level-wide values, the game globals
// of a tick, the records of the players who play (but their views and key
// bindings, which are display and settings, and the move flag nothing reads)
// and the random generator.
#ifndef KORVADEL_WORLD_HASH_H
#define KORVADEL_WORLD_HASH_H

#include <cstddef>
#include <cstdint>

// FNV-1a over bytes, continuing from h (start with HASH_SEED).
#define HASH_SEED 1469598103934665603ull
uint64_t hash_bytes(uint64_t h, const void *bytes, size_t n);

// The checksum of the game world, and of any world (the names of the players
// who play are the process's own, engine/player_record.h).
uint64_t world_checksum();
struct world;
uint64_t world_checksum(const world &w);

#endif
