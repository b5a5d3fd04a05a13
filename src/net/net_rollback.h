// Running ahead of the network: each machine plays every tick at once on its
// own input and a prediction of the others' (the record each last held), and
// keeps the world of the last tick whose whole input the host confirmed.
// When a confirmed frame differs from what was predicted for its tick, the
// world is put back to the confirmed one and the ticks since are played
// again, within the same frame, with what is known now. Checksums and tapes
// are of confirmed ticks only; the world shown is the one run ahead.
//
// A tick here is the play loop's whole tick: the input, the simulation and
// the two drawn frames' glide and frame count, so a world played here is
// the world the loop would have played. A tick that ends the level (an exit
// taken, nobody left) stops the world ahead there: what comes next is the
// game world's to decide once that tick is confirmed.
//
// Sounds: the sounds of a tick are due when the tick is first played; a
// tick played again makes due only the sounds it has now that were not
// heard for it before, so a correction repeats nothing. A tick that ended
// the level leaves its sounds to the game world's end of it.
//
// No sockets and no clock: the caller hands in its local records a tick at
// a time and the host's frames as they come (net_node::frame).
#ifndef KORVADEL_NET_ROLLBACK_H
#define KORVADEL_NET_ROLLBACK_H

#include <cstdint>

#include "engine/edge.h"
#include "engine/input.h"
#include "engine/world.h"

#define NET_AHEAD_MAX 32  // ticks a machine may run ahead of the confirmed world
#define NET_DUE_MAX 256   // sounds due at once, at most

struct net_rollback_stats {
    uint32_t rollbacks = 0;          // times ticks were played again
    uint32_t resimulated = 0;        // ticks played again in all
    uint32_t worst_ticks = 0;        // most ticks played again at once
    uint32_t worst_us = 0;           // the longest time playing them again
};

class net_rollback {
public:
    net_rollback();
    ~net_rollback();
    net_rollback(const net_rollback &) = delete;
    net_rollback &operator=(const net_rollback &) = delete;

    // A level starts from start; seats 0 .. players - 1 play, local_mask
    // has a bit for each seat this machine plays.
    void begin(const world &start, int players, uint8_t local_mask);
    // Ticks played ahead of the confirmed world.
    uint32_t ahead() const { return ahead_; }
    // Whether one more tick may be played ahead now.
    bool may_advance() const { return ahead_ < NET_AHEAD_MAX; }
    // Plays the next tick at once: the local seats' records (by seat; the
    // others are ignored) and, on the host, its freeze bits. The tick's
    // end (tick_end) comes back; the input played is in *played. Unheard
    // (a machine catching up), its sounds count as heard without being due.
    int advance(const tick_input &local, tick_input *played = nullptr, bool heard = true);
    // The host's frame of the next unconfirmed tick. 1 when it differed
    // from the prediction (the world will be played again at settle).
    int confirm(const tick_input &frame);
    // The world the confirmed ticks truly led to (the game's, which also
    // loads levels): taken as the confirmed world; 1 when it differed from
    // the one played here, and then the ticks ahead are played again at
    // settle.
    int adopt(const world &truth);
    // Plays the ticks since the confirmed one again if a confirmation
    // differed; the ticks played again (0 when every prediction held).
    uint32_t settle();

    // The sounds due since the last call, in order; their count.
    int take_sounds(sound_request *out, int max);

    const world &now() const { return *now_; }
    const world &confirmed() const { return *confirmed_; }
    uint32_t ticks() const { return ticks_; }                 // ticks played
    uint32_t confirmed_ticks() const { return ticks_ - ahead_; }
    const net_rollback_stats &stats() const { return stats_; }
    // The input a tick ahead was played with (t from confirmed_ticks() on).
    tick_input predicted(uint32_t t) const { return played_[t % NET_AHEAD_MAX]; }

private:
    struct heard_list {
        sound_request list[SOUND_QUEUE_MAX];
        int n = 0;
    };
    tick_input predict(uint32_t t) const;
    static int step(world &w, const tick_input &in);
    // Plays tick t on the world ahead; what it newly sounds becomes due.
    void play_ahead(uint32_t t, bool heard);

    world *now_ = nullptr;
    world *confirmed_ = nullptr;
    int players_ = 0;
    uint8_t local_ = 0;
    uint32_t ticks_ = 0;
    uint32_t ahead_ = 0;
    bool wrong_ = false;
    bool ended_ = false;                      // the world ahead ended its level
    bool confirmed_ended_ = false;            // so did the confirmed one
    tick_input last_;                         // the latest confirmed frame
    tick_input local_in_[NET_AHEAD_MAX] = {}; // this machine's records of the ticks ahead
    tick_input played_[NET_AHEAD_MAX] = {};   // what each tick ahead was played with
    heard_list heard_[NET_AHEAD_MAX];         // the sounds heard for each tick ahead
    sound_request due_[NET_DUE_MAX];
    int due_num_ = 0;
    net_rollback_stats stats_;
};

#endif
