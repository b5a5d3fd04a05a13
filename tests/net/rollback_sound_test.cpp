// The sounds of a game running ahead: a tick's sounds are heard when it is
// first played; a tick played again after a frame that differed makes
// heard only what it has now and had not before, so a correction repeats
// nothing, and a sound heard for a guess that did not come true is not
// heard again. Two machines' worth of frames are handed in by hand, a
// fixed number of ticks late, on a row with diamonds to pick.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/game_world.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/world_copy.h"
#include "net/net_rollback.h"
#include "support/scenario.h"

namespace {

// Player 0 (this machine's) walks right over two diamonds; player 1 (the
// other machine's) has one diamond two cells to its left.
const char *const level = R"(
    #############
    #a * *   * b#
    #############)";

const int diamond_sound = 7;

typedef tick_input (*frames_fn)(uint32_t t);

input_record held(int dir)
{
    input_record r{};
    r.dir = (uint8_t)dir;
    return r;
}

// The other goes left from the start and on: it picks its diamond.
tick_input goes_for_it(uint32_t t)
{
    tick_input in{};
    in.players[0] = held(2);
    in.players[1] = held(t < 20 ? 4 : 0);
    return in;
}

// The other takes one step left, stops a while, then goes on: held
// left, it would have picked the diamond earlier than it does.
tick_input stops_first(uint32_t t)
{
    tick_input in{};
    in.players[0] = held(2);
    in.players[1] = held(t == 0 || (t >= 10 && t < 20) ? 4 : 0);
    return in;
}

struct heard {
    std::map<int, int> count;      // sound id: times heard
    int diamonds_after_correction = 0;  // diamond sounds due when ticks were played again
    uint32_t rollbacks = 0;
};

// Plays `ticks` ticks ahead on this machine, each frame confirmed `lag`
// ticks after its tick was first played.
heard play_ahead(const world &start, frames_fn frames, uint32_t ticks, uint32_t lag)
{
    net_rollback rb;
    rb.begin(start, 2, 1u);
    heard h;
    sound_request due[NET_DUE_MAX];
    auto take = [&](bool correction) {
        const int n = rb.take_sounds(due, NET_DUE_MAX);
        for (int i = 0; i < n; i++) {
            h.count[due[i].id]++;
            if (correction && due[i].id == diamond_sound)
                h.diamonds_after_correction++;
        }
    };
    for (uint32_t k = 0; k < ticks + lag; k++) {
        if (k < ticks) {
            tick_input mine{};
            mine.players[0] = frames(k).players[0];
            rb.advance(mine);
            take(false);
        }
        if (k >= lag) {
            rb.confirm(frames(k - lag));
            rb.settle();
            take(true);
        }
    }
    h.rollbacks = rb.stats().rollbacks;
    return h;
}

// Every tick once, with its true input, as a game on one machine hears it.
std::map<int, int> heard_in_lockstep(const world &start, frames_fn frames, uint32_t ticks)
{
    world *w = world_new();
    world_copy(*w, start);
    std::map<int, int> count;
    for (uint32_t t = 0; t < ticks; t++) {
        if (game_tick_begin(*w))
            break;
        game_tick_input(*w, frames(t));
        if (game_tick_simulate(*w) != TICK_GO_ON)
            break;
        for (int i = 0; i < w->sounds_num; i++)
            count[w->sounds[i].id]++;
        for (int f = 0; f < 2; f++) {
            for (int p = 0; p < w->players_num; p++)
                player_next_frame(*w, p, f == 0);
            w->frame++;
        }
    }
    world_free(w);
    return count;
}

TEST(NetRollbackSounds, ACorrectionRepeatsNothingAndAGuessIsHeardOnce)
{
    scenario_load(level);
    world *start = world_new();
    world_copy(*start, game_world);
    struct sound_case {
        const char *what;
        frames_fn frames;
        int extra_diamonds;  // diamond sounds heard beyond the true ones
    } cases[] = {
        // Guessed still, the other's pick is first heard when the frame
        // that says otherwise comes; this machine's own picks are in the
        // guess and in the truth, and heard once.
        {"the other's pick comes with the correction", goes_for_it, 0},
        // Guessed going on, the other picks the diamond early: heard then,
        // and not taken back; the true pick later is a sound of its own.
        {"a pick guessed is heard once, the true one later too", stops_first, 1},
    };
    const uint32_t ticks = 30, lag = 3;
    for (const sound_case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<int, int> want = heard_in_lockstep(*start, c.frames, ticks);
        ASSERT_EQ(want.count(diamond_sound) ? want.at(diamond_sound) : 0, 3) << "the fixture's three diamonds are picked";
        const heard h = play_ahead(*start, c.frames, ticks, lag);
        EXPECT_GT(h.rollbacks, 0u);
        EXPECT_EQ(h.count.count(diamond_sound) ? h.count.at(diamond_sound) : 0, 3 + c.extra_diamonds);
        EXPECT_GE(h.diamonds_after_correction, 1) << "the other's pick is not in the first guess";
        // Whatever was guessed, every sound of the true ticks is heard.
        for (const auto &[id, n] : want)
            EXPECT_GE(h.count.count(id) ? h.count.at(id) : 0, n) << "sound " << id;
    }
    // Frames that come at once: nothing is guessed, every sound heard once.
    const heard at_once = play_ahead(*start, goes_for_it, ticks, 0);
    EXPECT_EQ(at_once.count, heard_in_lockstep(*start, goes_for_it, ticks));
    EXPECT_EQ(at_once.rollbacks, 0u);
    world_free(start);
}

}  // namespace
