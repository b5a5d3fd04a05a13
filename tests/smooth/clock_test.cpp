// Smooth motion's frame clock against a fake clock, and the interpolation
// as pure functions: where a thing on its way and a view are drawn.
#include <gtest/gtest.h>

#include <vector>

#include "app/frame_clock.h"
#include "ui/pacer.h"
#include "ui/display_scale.h"
#include "ui/smooth.h"

namespace {

// The play loop's smooth frames for one tick on a clock that moves only by
// the work done and the waits asked for: every frame costs frame_ms.
// Returns the clock (relative to the tick's start) at each frame drawn and
// the phase each was drawn with.
struct fake_tick {
    std::vector<unsigned int> at;
    std::vector<double> phases;
    unsigned int end = 0;

    void run(unsigned int start, unsigned int frame_ms)
    {
        unsigned int clock = start;
        pacer p;
        pacer_start(p, start);
        for (int f = 0; f < 2; f++) {
            const unsigned int half = start + f * PACER_FRAME_MS;
            int slot = 0;
            while (slot >= 0) {
                at.push_back(clock - start);
                phases.push_back(frame_clock_phase(f, slot));
                clock += frame_ms;
                unsigned int wait = 0;
                slot = frame_clock_next(half, slot, clock, frame_ms, &wait);
                if (slot >= 0)
                    clock += wait;
            }
            if (f == 1)
                pacer_next_tick(p);
            clock += pacer_wait(p, f == 0 ? 1 : 0, clock);
        }
        end = clock - start;
    }
};

}  // namespace

TEST(FrameClock, CheapFramesComeSixATickOnTheSlots)
{
    fake_tick t;
    t.run(1000, 0);
    EXPECT_EQ(t.at, (std::vector<unsigned int>{0, 16, 33, 50, 66, 83}));
    EXPECT_EQ(t.phases, (std::vector<double>{0, 1.0 / 6, 2.0 / 6, 0.5, 0.5 + 1.0 / 6, 0.5 + 2.0 / 6}));
    EXPECT_EQ(t.end, 100u) << "the tick still ends on its deadline";
}

TEST(FrameClock, SlowFramesSkipSlotsAndKeepTheDeadlines)
{
    struct expectation {
        unsigned int frame_ms;
        std::vector<unsigned int> at;
    };
    const expectation cases[] = {
        {10, {0, 16, 33, 50, 66, 83}},
        {16, {0, 16, 33, 50, 66, 83}},
        {17, {0, 17, 50, 67}},  // slot 1 late: drawn at once; a third would end past the half
        {30, {0, 50}},                  // the two frames of a tick, no more
        {60, {0, 60}},                  // late: nothing in between
    };
    for (const expectation &c : cases) {
        SCOPED_TRACE(c.frame_ms);
        fake_tick t;
        t.run(5000, c.frame_ms);
        EXPECT_EQ(t.at, c.at);
        EXPECT_EQ(t.end, std::max(100u, t.at.back() + c.frame_ms));
    }
}

TEST(FrameClock, WorksAcrossTheClocksWrap)
{
    fake_tick t;
    t.run(0xFFFFFFFFu - 40, 0);
    EXPECT_EQ(t.at, (std::vector<unsigned int>{0, 16, 33, 50, 66, 83}));
}

TEST(Interpolation, AThingOnItsWayMovesStraightFromCellToCell)
{
    // A boulder falling from row 3 to 4 on 32-pixel tiles.
    EXPECT_EQ(smooth_move_pixel(3, 4, 32, 0), 96);
    EXPECT_EQ(smooth_move_pixel(3, 4, 32, 0.5), 112);  // half-way at the second frame
    EXPECT_EQ(smooth_move_pixel(3, 4, 32, 1), 128);
    // Leftwards and rounded down.
    EXPECT_EQ(smooth_move_pixel(5, 4, 24, 1.0 / 3), 112);
    EXPECT_EQ(smooth_move_pixel(5, 4, 20, 0.01), 99);
    EXPECT_EQ(smooth_move_pixel(7, 7, 32, 0.7), 224);
}

TEST(Interpolation, AGlidingViewPassesThroughItsFrames)
{
    // view_x 10.0 towards 12: the glide gives 10.85, then 11.7.
    EXPECT_DOUBLE_EQ(smooth_glide_at(10, 10.85, 11.7, 0), 10);
    EXPECT_DOUBLE_EQ(smooth_glide_at(10, 10.85, 11.7, 0.25), 10.425);
    EXPECT_DOUBLE_EQ(smooth_glide_at(10, 10.85, 11.7, 0.5), 10.85);
    EXPECT_DOUBLE_EQ(smooth_glide_at(10, 10.85, 11.7, 0.75), 11.275);
    EXPECT_DOUBLE_EQ(smooth_glide_at(10, 10.85, 11.7, 1), 11.7);
}

TEST(Interpolation, AViewOnAWalkingPlayerFollowsItAndATeleportGlides)
{
    // Resting on cell 4, the player steps to 5: the view keeps the player
    // in the middle all the way, in both halves of the tick.
    for (double t : {0.0, 0.2, 0.5, 0.8, 1.0})
        EXPECT_DOUBLE_EQ(smooth_view_coord(4, 4.85, 5, 1, 4, 5, t), 4 + t) << t;
    // Not resting on the old cell (still gliding after a beam): the glide.
    EXPECT_DOUBLE_EQ(smooth_view_coord(30, 30.85, 31.7, 1, 39, 40, 0.25), 30.425);
    // No step this tick (a teleport): the glide.
    EXPECT_DOUBLE_EQ(smooth_view_coord(5, 5.85, 6.7, 0, 0, 0, 0.75), 6.275);
}

TEST(PixelScale, FixedScalesHeldToTheScreenAndTheLargestThatShowsFifteenByTenCells)
{
    struct scale_case {
        int setting, players, w, h, expected;
    };
    const scale_case cases[] = {
        {0, 1, 1920, 1080, 1},
        {1, 4, 1280, 720, 2},  // asked for: taken as it is where it fits
        {2, 2, 1920, 1080, 3},
        {1, 4, 640, 480, 1},   // the end-score box is 1152 wide at 2x
        {2, 1, 1280, 720, 2},  // and 1728 at 3x
        {2, 1, 1920, 600, 2},  // 672 high at 3x
        {SCALE_AUTO, 1, 1920, 1080, 3},  // 1918 x 1078: 19 x 11 cells at 3x
        {SCALE_AUTO, 2, 1920, 1080, 1},  // 958 wide: 14 cells at 2x
        {SCALE_AUTO, 4, 1920, 1080, 1},
        {SCALE_AUTO, 1, 1280, 720, 2},   // 1278 x 718: 19 x 11 cells at 2x
        {SCALE_AUTO, 4, 3840, 2160, 3},  // 1918 x 1078 each
        {SCALE_AUTO, 2, 2560, 1440, 2},  // 1278 x 1438 each
        {SCALE_AUTO, 1, 640, 480, 1},
        {SCALE_AUTO, 1, 1500, 1000, 2},  // 15 x 10 cells at 3x, but not the box
        {SCALE_AUTO, 1, 320, 200, 1},    // not even 1x fits: 1x all the same
    };
    for (const scale_case &c : cases)
        EXPECT_EQ(display_scale_for(c.setting, c.players, c.w, c.h, 32, 32), c.expected)
            << c.setting << " " << c.players << " " << c.w << "x" << c.h;
}
