// A scripted child at the keys, to measure the weakest computer strength
// against: it plays as a young child would, not as well as it could.
// - It reacts late: what it does rests on the world as it saw it a while
//   ago, and it thinks again only every few ticks.
// - It walks a plain greedy route: the diamond nearest on foot, then the
//   exit; no planning of a tour, no shoves, no digging round things.
// - It stops at every turn of its road for a moment (finding the key).
// - It minds only what it sees at once: a thing falling right above the
//   next cell, a monster beside it. Nothing further ahead.
// - In BOMBERDASH it lays a bomb when a brick blocks its way, walks back
//   the way it came and waits there.
#ifndef KORVADEL_TEST_COMPUTER_CHILD_SEAT_H
#define KORVADEL_TEST_COMPUTER_CHILD_SEAT_H

#include <cstdint>
#include <vector>

#include "engine/input.h"

struct world;

struct child_seat {
    uint32_t rng = 1;
    int wait = 0;                  // ticks it still stands (thinking, finding the key)
    int plan_age = 1 << 20;        // ticks since it last thought
    std::vector<int> road;         // the cells ahead (x * 512 + y), next first
    std::vector<int> came;         // the cells it walked, last first (at most 16)
    int last_dir = 0;
    bool fleeing = false;          // walking back from its bomb
    int hide = 0;                  // ticks it stays put after that
};

// Starts a child afresh for a level, with its own generator.
void child_begin(child_seat &c, uint32_t seed);

// Its record for this tick (seat p of w).
input_record child_decide(child_seat &c, const world &w, int p);

#endif
