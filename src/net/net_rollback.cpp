// Running ahead of the network; see net_rollback.h.
#include "net/net_rollback.h"

#include <chrono>

#include "engine/play.h"
#include "engine/world_copy.h"

net_rollback::net_rollback() : now_(world_new()), confirmed_(world_new()) {}

net_rollback::~net_rollback()
{
    world_free(now_);
    world_free(confirmed_);
}

void net_rollback::begin(const world &start, int players, uint8_t local_mask)
{
    world_copy(*now_, start);
    world_copy(*confirmed_, start);
    players_ = players;
    local_ = local_mask;
    ticks_ = ahead_ = 0;
    wrong_ = false;
    last_ = tick_input();
    stats_ = net_rollback_stats();
}

int net_rollback::step(world &w, const tick_input &in)
{
    if (game_tick_begin(w))
        return TICK_LEVEL_FINISHED;
    game_tick_input(w, in);
    return game_tick_simulate(w);
}

// The others hold what they held at the latest confirmed tick; this
// machine's seats play what it pressed.
tick_input net_rollback::predict(uint32_t t) const
{
    tick_input in = last_;
    const tick_input &mine = local_in_[t % NET_AHEAD_MAX];
    for (int s = 0; s < players_ && s < PLAYERS_MAX; s++)
        if (local_ & (1u << s))
            in.players[s] = mine.players[s];
    for (int s = players_; s < PLAYERS_MAX; s++)
        in.players[s] = input_record();
    // The freezes are the host's: its own when it is the host (seat 0 is
    // always the host's), else the last it confirmed.
    if (local_ & 1u)
        in.frozen = mine.frozen;
    return in;
}

int net_rollback::advance(const tick_input &local, tick_input *played)
{
    const uint32_t t = ticks_;
    local_in_[t % NET_AHEAD_MAX] = local;
    const tick_input in = predict(t);
    played_[t % NET_AHEAD_MAX] = in;
    if (played != nullptr)
        *played = in;
    ticks_++;
    ahead_++;
    return step(*now_, in);
}

int net_rollback::confirm(const tick_input &frame)
{
    if (ahead_ == 0)
        return 0;  // a frame of a tick not played yet: the caller waits for it
    const uint32_t t = confirmed_ticks();
    const bool differs = frame != played_[t % NET_AHEAD_MAX];
    step(*confirmed_, frame);
    last_ = frame;
    ahead_--;
    wrong_ = wrong_ || differs;
    return differs ? 1 : 0;
}

uint32_t net_rollback::settle()
{
    if (!wrong_)
        return 0;
    wrong_ = false;
    const auto began = std::chrono::steady_clock::now();
    world_copy(*now_, *confirmed_);
    const uint32_t from = confirmed_ticks();
    for (uint32_t t = from; t < ticks_; t++) {
        const tick_input in = predict(t);
        played_[t % NET_AHEAD_MAX] = in;
        step(*now_, in);
    }
    const uint32_t n = ticks_ - from;
    if (n == 0)
        return 0;  // caught up: the confirmed world is the world now, nothing to play again
    const uint32_t us = (uint32_t)std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - began)
                            .count();
    stats_.rollbacks++;
    stats_.resimulated += n;
    if (n > stats_.worst_ticks)
        stats_.worst_ticks = n;
    if (us > stats_.worst_us)
        stats_.worst_us = us;
    return n;
}
