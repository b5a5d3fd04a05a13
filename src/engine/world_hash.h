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

// The checksum of a world (the names of the players
// who play are the process's own, engine/player_record.h), in a version.
// Version 1 walks each layer column by column through one multiply chain;
// version 2 covers the same values but reads the layers row by row through
// eight independent lanes, at about the speed of reading the memory. Tapes
// and network checksums say which one they carry; new ones use the latest.
#define WORLD_CHECKSUM_V1 1
#define WORLD_CHECKSUM_V2 2
#define WORLD_CHECKSUM_LATEST WORLD_CHECKSUM_V2
struct world;
uint64_t world_checksum(const world &w, int version = WORLD_CHECKSUM_LATEST);

// The layer part of version 2 over any bytes: rows of row_bytes, row_stride
// apart, rows of them (exposed for its known-answer tests).
uint64_t lanes_hash(uint64_t seed, const unsigned char *first, size_t row_bytes, size_t row_stride, int rows);
// True (the default): the lanes use the processor's widest vectors; the
// tests turn it off to check the narrower path gives the same sums.
extern bool lanes_hash_wide;

#endif
