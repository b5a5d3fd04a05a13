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

#include "engine/edge.h"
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
    NET_TICK_NONE = 2,   // running ahead: no confirmed tick this time (its frame is not here yet)
};

// Running ahead, the most ticks the world shown is ahead of the confirmed
// one (and so the most played again in one frame); beyond it the game
// waits for frames as lockstep does.
#define NET_RUN_AHEAD 8

// While the frame is not here: who is waited for and for how long so far.
typedef void (*net_wait_fn)(const char *who, uint32_t waited_ms);

// The tick: in holds the local players' records (players 0.. of this
// machine); on NET_TICK_GO it holds the frame, and F9 / F10 have already
// been carried out.
//
// Lockstep, each call sends the records for the tick `delay` ticks on and
// waits for the frame of the game's next tick. Running ahead (the start's
// rollback), each call plays this machine's next tick at once on the world
// ahead with these records (sent at once, no delay) and a prediction of
// the others', then hands out the game's next tick if its frame is here
// (NET_TICK_NONE if not: the loop draws and waits for the clock without a
// tick of the game), after playing the world ahead again from the confirmed
// world if a frame differed from the prediction. A call right after
// net_play_behind said 1 only takes the frame that is here. The game world
// stays the confirmed one, with its checksums, tapes and level ends.
int net_play_tick(tick_input *in, net_wait_fn wait);
// The command of the tick just handed out (F11 is the loop's to carry out
// after the tick's frames).
int net_play_tick_command();
// The seats this machine plays, in order; their count.
int net_play_local_seats(uint8_t *seats);
const std::string &net_play_message();

// 1 while the game runs ahead (the host chose net_mode rollback).
int net_play_rolling();
// Running ahead: the world to show (this machine's ticks played at once);
// null in lockstep.
const world *net_play_ahead();
// Running ahead: the sounds due since the last call (the ticks first
// played, and what ticks played again have that was not heard for them),
// their count. The game world's own tick sounds are not to be played then.
int net_play_sounds(sound_request *out, int max);
// The tick the next local records are for (scripts of the test peer).
uint32_t net_play_next_own_tick();

// 1 when the frame of the next tick is already here: a machine that came
// back into a running game plays the frames so far without waiting for
// the clock (nor drawing them) until it has caught up. Running ahead, the
// confirmed world catches up with every frame that is here this way.
int net_play_behind();

// Figures of the running (or last) game.
struct net_play_stats {
    uint32_t ticks = 0;
    uint32_t stalls = 0;      // ticks whose frame came more than a tick late
    uint32_t waited_ms = 0;   // all the time spent waiting for frames
    uint32_t longest_ms = 0;  // the longest single wait
    uint8_t delay = 0;
    // Running ahead: the times ticks were played again, the ticks played
    // again in all and at most at once, and the most time that took.
    uint32_t rollbacks = 0;
    uint32_t resimulated = 0;
    uint32_t resim_worst_ticks = 0;
    uint32_t ahead_worst_us = 0;
};
const net_play_stats &net_play_figures();

#endif
