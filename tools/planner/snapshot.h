// A copy of the running level's whole state, taken and put back in place, so
// a search can try an input, look at what the rules made of it and go back.
// It holds the level rectangle of every layer and everything else the world
// checksum covers (teleporters, level and game values, the player records,
// the generator), plus the views and the item list, which the checksum
// leaves out but the next ticks read.
#ifndef KORVADEL_PLANNER_SNAPSHOT_H
#define KORVADEL_PLANNER_SNAPSHOT_H

#include <cstdint>
#include <utility>
#include <vector>

struct world_snapshot {
    int w = 0, h = 0, teleporters = 0;  // the layout the bytes follow
    std::vector<unsigned char> bytes;
};

// Takes the state of the running level.
void snapshot_take(world_snapshot *s);
// Puts s back; 0 (and nothing changed) when the running level has another
// size or teleporter count than the one s was taken of.
int snapshot_restore(const world_snapshot &s);

// A snapshot as the 32-bit words in which it differs from a base snapshot
// of the same level: a few hundred words where the whole is many thousand.
struct snapshot_delta {
    std::vector<std::pair<uint32_t, uint32_t>> words;  // word index, value
};
void snapshot_diff(const world_snapshot &base, const world_snapshot &s, snapshot_delta *out);
void snapshot_apply(const world_snapshot &base, const snapshot_delta &d, world_snapshot *out);

#endif

// One flag per 32-bit word of a snapshot of this layout: 1 for the words
// that leave the coming ticks alone (the check layer, which every tick
// clears first; the landing-sound layer; the frame counter; the views; the
// controls, which every tick's input sets anew), so a search may take two
// states that differ only there for one.
std::vector<unsigned char> snapshot_idle_words(const world_snapshot &layout);

// What a level start leaves as it was: the records of players who do not
// take part (their level score, diamonds and open exit, which COOP and
// SPEEDRUN set for all four), the lit-bomb counts, the monster freezes. A
// fresh process starts with these zero; a tape recorded after another level
// in the same process would start elsewhere. snapshot_keep_fresh (called
// first thing) keeps them as the process began, snapshot_back_to_fresh puts
// them back before each run.
void snapshot_keep_fresh();
void snapshot_back_to_fresh();
