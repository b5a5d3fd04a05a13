// Computer players: any seat of a game can be played by the computer at one
// of four strengths. A computer player reads the world as the running tick
// left it and writes, per tick, the same input record a person's keys would;
// it never changes the world or the player records itself.
#ifndef KORVADEL_COMPUTER_H
#define KORVADEL_COMPUTER_H

#include <cstdint>

#include "engine/input.h"

struct world;

enum computer_strength {
    COMPUTER_PERSON = 0,  // the seat is played by a person
    COMPUTER_EASY = 1,
    COMPUTER_NORMAL = 2,
    COMPUTER_HARD = 3,
    COMPUTER_EXPERT = 4,  // plays as well as it can: no delay, no mistakes
};
#define COMPUTER_STRENGTHS 5  // the person and the four strengths

// Who plays seat p (0..3), kept in korvadel-extras.cfg as computer_p1 ..
// computer_p4; tests and tools may set it for the running program.
int computer_seat(int p);
void computer_set_seat(int p, int strength);
// 1 when seat p takes part in the running game (of w) and the computer
// plays it.
int computer_plays(const world &w, int p);
// 1 when any seat that takes part is the computer's.
int computer_any(const world &w);

// A network game: the tape switch bits (TAPE_COMPUTER_SEAT) of the first
// `local` seats that the computer plays on this machine, for the host's
// start (its seats come first).
uint8_t computer_seat_switches(int local);

// The tick source: fills the records of every playing computer seat from the
// world as it stands (the game's world without w). Always returns 1. A new
// level (seen by the frame counter going back, or a new tape) starts the
// players afresh, with their generators seeded from the level's seed.
int computer_fill(const world &w, tick_input *in);

// Starts every computer player afresh for a level played from seed (tests
// call it after loading a level by hand; computer_fill calls it itself).
void computer_begin_level(uint32_t seed);

// A number mixed into every computer player's generator from the next level
// on (0, the start value, plays as before): the same level and seed with
// another number gives other games, for tools that play many of them.
void computer_set_seed(uint32_t seed);

// The record seat p asks for this tick, whatever computer_seat says, at the
// given strength (tests).
input_record computer_decide(const world &w, int p, int strength);

#endif
