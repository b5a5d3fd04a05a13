// Running ahead of the network; see net_rollback.h.
#include "net/net_rollback.h"

#include <chrono>

#include "engine/play.h"
#include "engine/player.h"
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
    wrong_ = ended_ = confirmed_ended_ = false;
    last_ = tick_input();
    for (heard_list &h : heard_)
        h.n = 0;
    due_num_ = 0;
    stats_ = net_rollback_stats();
}

// The play loop's tick: input, simulation, and the glide and frame count of
// its two frames.
int net_rollback::step(world &w, const tick_input &in)
{
    if (game_tick_begin(w))
        return TICK_LEVEL_FINISHED;
    game_tick_input(w, in);
    const int end = game_tick_simulate(w);
    if (end != TICK_GO_ON)
        return end;
    for (int f = 0; f < 2; f++) {
        for (int p = 0; p < w.players_num && p < PLAYERS_MAX; p++)
            player_next_frame(w, p, f == 0 ? 1 : 0);
        w.frame++;
    }
    return TICK_GO_ON;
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

void net_rollback::play_ahead(uint32_t t, bool heard)
{
    const tick_input in = predict(t);
    played_[t % NET_AHEAD_MAX] = in;
    heard_list &h = heard_[t % NET_AHEAD_MAX];
    if (ended_)
        return;  // the level ended ahead: the game world's end decides what follows
    if (step(*now_, in) != TICK_GO_ON) {
        ended_ = true;
        return;
    }
    // Only what was not heard for this tick yet: a sound heard once is not
    // heard again however often the tick is played.
    bool taken[SOUND_QUEUE_MAX] = {};
    for (int i = 0; i < now_->sounds_num && i < SOUND_QUEUE_MAX; i++) {
        const sound_request s = now_->sounds[i];
        bool was = false;
        for (int k = 0; k < h.n && !was; k++)
            if (!taken[k] && h.list[k].id == s.id && h.list[k].channel == s.channel) {
                taken[k] = true;
                was = true;
            }
        if (was || h.n >= SOUND_QUEUE_MAX)
            continue;
        taken[h.n] = true;
        h.list[h.n++] = s;
        if (heard && due_num_ < NET_DUE_MAX)
            due_[due_num_++] = s;
    }
    now_->sounds_num = 0;
}

int net_rollback::advance(const tick_input &local, tick_input *played, bool heard)
{
    const uint32_t t = ticks_;
    local_in_[t % NET_AHEAD_MAX] = local;
    heard_[t % NET_AHEAD_MAX].n = 0;
    ticks_++;
    ahead_++;
    play_ahead(t, heard);
    if (played != nullptr)
        *played = played_[t % NET_AHEAD_MAX];
    return ended_ ? TICK_LEVEL_FINISHED : TICK_GO_ON;
}

int net_rollback::confirm(const tick_input &frame)
{
    if (ahead_ == 0)
        return 0;  // a frame of a tick not played yet: the caller waits for it
    const uint32_t t = confirmed_ticks();
    const bool differs = frame != played_[t % NET_AHEAD_MAX];
    if (!confirmed_ended_)
        confirmed_ended_ = step(*confirmed_, frame) != TICK_GO_ON;
    confirmed_->sounds_num = 0;
    last_ = frame;
    ahead_--;
    wrong_ = wrong_ || differs;
    return differs ? 1 : 0;
}

int net_rollback::adopt(const world &truth)
{
    // The game world has begun its next tick already (the living count
    // cleared, SPEEDRUN's exits open): so does the world compared with it,
    // which its next tick would do first anyway.
    if (!confirmed_ended_ && game_tick_begin(*confirmed_) == 0 && world_compare(*confirmed_, truth, nullptr) == 0)
        return 0;
    world_copy(*confirmed_, truth);
    confirmed_->sounds_num = 0;
    confirmed_ended_ = false;
    wrong_ = true;
    return 1;
}

uint32_t net_rollback::settle()
{
    if (!wrong_)
        return 0;
    wrong_ = false;
    const auto began = std::chrono::steady_clock::now();
    world_copy(*now_, *confirmed_);
    ended_ = confirmed_ended_;
    const uint32_t from = confirmed_ticks();
    for (uint32_t t = from; t < ticks_; t++)
        play_ahead(t, true);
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

int net_rollback::take_sounds(sound_request *out, int max)
{
    int n = due_num_ < max ? due_num_ : max;
    for (int i = 0; i < n; i++)
        out[i] = due_[i];
    due_num_ = 0;
    return n;
}
