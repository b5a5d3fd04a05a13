// One network game on this machine, tick by tick, without a window: the
// game is set up from the host's start, every tick hands the local seats'
// records to the session and takes the whole frame back, and the commands
// of a frame (the level keys, leaving) are carried out at the same tick on
// every machine. The game's tick source and the headless test peer both
// run on this.
#ifndef KORVADEL_NET_PLAY_H
#define KORVADEL_NET_PLAY_H

#include <cstdint>
#include <string>

#include "engine/input.h"
#include "engine/world.h"
#include "net/net_packet.h"

// Sets the game up as the start says: mappack (found by name), mode, seats,
// names, switches, and the seed source of every level start. What it
// changes comes back with net_play_end. 0 and why when the mappack is
// not here.
int net_play_begin(const net_start &s, std::string *why);
void net_play_end();
// 1 between begin and end.
int net_play_running();

// A command asked for on this machine (net_command); it travels with the
// next records this machine sends. A later one in the same tick wins when higher.
void net_play_command(int command);

enum net_tick_result {
    NET_TICK_LEAVE = 0,  // the game is over for this machine: net_play_message says why
    NET_TICK_GO = 1,     // *in holds the tick's input
};

// While the frame is not here: who is waited for and for how long so far.
typedef void (*net_wait_fn)(const char *who, uint32_t waited_ms);

// The tick: in holds the local players' records (players 0.. of this
// machine); on NET_TICK_GO it holds the frame, and F9 / F10 have already
// been carried out.
int net_play_tick(tick_input *in, net_wait_fn wait);
// The command of the tick just handed out (F11 is the loop's to carry out
// after the tick's frames).
int net_play_tick_command();
// The seats this machine plays, in order; their count.
int net_play_local_seats(uint8_t *seats);
const std::string &net_play_message();

// Running ahead (net_mode rollback): the world shown is the game's world
// played on `delay` ticks further, with this machine's own records (known:
// it sent them) and, for the others, their frames where they are here and
// else the record each held last; it is played again from the game's world
// every tick, so a frame that differs from the guess corrects the picture
// at the next tick. The game's world, its checksums and tapes stay the
// confirmed ones. Off, the world shown is the game's.
void net_play_run_ahead(bool on);
// The world to show, played ahead for the tick the game is at; null when
// not running ahead.
const world *net_play_ahead();

// 1 when the frame of the next tick is already here: a machine that came
// back into a running game plays the frames so far without waiting for
// the clock (nor drawing them) until it has caught up.
int net_play_behind();

// Figures of the running (or last) game.
struct net_play_stats {
    uint32_t ticks = 0;
    uint32_t stalls = 0;      // ticks whose frame came more than a tick late
    uint32_t waited_ms = 0;   // all the time spent waiting for frames
    uint32_t longest_ms = 0;  // the longest single wait
    uint8_t delay = 0;
    // Running ahead: ticks shown on a guess that differed from their frame
    // (each a picture corrected), and the most time one look ahead took.
    uint32_t rollbacks = 0;
    uint32_t ahead_worst_us = 0;
};
const net_play_stats &net_play_figures();

#endif
