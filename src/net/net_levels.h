// What a start has to agree on: the mappack's level files, looked at the
// way the game reads them. Safe to call from the network thread (it reads
// files only and touches no game state).
#ifndef KORVADEL_NET_LEVELS_H
#define KORVADEL_NET_LEVELS_H

#include <cstdint>
#include <string>

#include "net/net_packet.h"

// The levels a mappack has without a gap, the hash of level `level` and the
// hash of every level file in order. 0 and why when the mappack is missing
// or the level cannot be read.
int net_pack_facts(const std::string &mappack, int level, uint32_t *levels, uint64_t *level_hash,
                   uint64_t *pack_hash, std::string *why);

// Every level of the mappack read by the game's own loader, in mode for
// players, each in a child process (the loader ends a process it refuses).
// 0 and "LEVEL <n> OF <mappack>: <what the loader said>" for the first it
// refuses, so a network game never starts to end at a level change.
int net_pack_loads(const std::string &mappack, int levels, int mode, int players, std::string *why);

// The host's check of its own start: every level loads for its seats.
int net_check_own_start(const net_start &s, std::string *why);

// A joiner's check of a start against its own files; 0 and the reason
// (which mappack, which level) when they differ or one does not load.
int net_check_start(const net_start &s, std::string *why);

#endif
