// The pacer against a fake clock: the play loop's waits, with frames that
// cost nothing, a sixtieth of a second or 40 ms, keep every tick on its
// deadline; late ticks are caught up without waits, a long stall re-bases.
#include <gtest/gtest.h>

#include <vector>

#include "ui/pacer.h"

namespace {

// The play loop's use of the pacer, on a clock that only moves by the work
// done and the waits asked for. Returns the clock at the start of each tick.
struct fake_loop {
    unsigned int clock = 5000;
    pacer p;
    std::vector<unsigned int> starts;
    std::vector<unsigned int> halves;  // the clock when each tick's second frame is drawn
    unsigned int waited = 0;

    void start() { pacer_start(p, clock); }
    // One tick: the step costs step_ms, each frame frame_ms; extra_ms more
    // go by after the tick (a stall), mid_ms after its first frame.
    void tick(unsigned int step_ms, unsigned int frame_ms, unsigned int extra_ms = 0, unsigned int mid_ms = 0)
    {
        starts.push_back(clock);
        clock += step_ms;
        for (int f = 0; f < 2; f++) {
            if (f == 1)
                halves.push_back(clock);
            clock += frame_ms;
            if (f == 0)
                clock += mid_ms;
            if (f == 1) {
                pacer_next_tick(p);
                clock += extra_ms;
            }
            unsigned int w = pacer_wait(p, f == 0 ? 1 : 0, clock);
            waited += w;
            clock += w;
        }
    }
};

}  // namespace

TEST(Pacer, TicksStayOnTheirDeadlinesWhateverAFrameCosts)
{
    for (unsigned int frame_ms : {0u, 17u, 40u}) {
        SCOPED_TRACE(frame_ms);
        fake_loop loop;
        loop.start();
        for (int k = 0; k < 600; k++)
            loop.tick(3, frame_ms);
        for (int k = 0; k < 600; k++)
            ASSERT_EQ(loop.starts[k], 5000u + 100u * k) << "tick " << k;
        // 600 ticks last exactly one minute.
        EXPECT_EQ(loop.clock, 5000u + 60000u);
    }
}

TEST(Pacer, TheSecondFrameComesHalfWay)
{
    pacer p;
    pacer_start(p, 100);
    EXPECT_EQ(pacer_wait(p, 1, 110), 40u);  // frame 1 of tick 0 is due at 150
    EXPECT_EQ(pacer_wait(p, 1, 150), 0u);
    pacer_next_tick(p);
    EXPECT_EQ(pacer_wait(p, 0, 160), 40u);  // tick 1 starts at 200
    EXPECT_EQ(pacer_wait(p, 0, 200), 0u);
}

TEST(Pacer, ALateTickIsCaughtUpBySkippingWaits)
{
    fake_loop loop;
    loop.start();
    loop.tick(0, 0);
    loop.tick(0, 0, 250);  // 250 ms lost after tick 1
    for (int k = 0; k < 8; k++)
        loop.tick(10, 10);
    // Tick 2 starts 200 ms late; the ticks after run without waits until
    // they are back on their deadlines, and never faster than the work.
    EXPECT_EQ(loop.starts[2], 5000u + 400u);
    EXPECT_EQ(loop.starts[3], loop.starts[2] + 30u);
    EXPECT_EQ(loop.starts[4], loop.starts[3] + 30u);
    for (int k = 6; k < 10; k++)
        EXPECT_EQ(loop.starts[k], 5000u + 100u * k) << "tick " << k;
}

TEST(Pacer, ALongStallStartsTheDeadlinesOver)
{
    fake_loop loop;
    loop.start();
    loop.tick(0, 0);
    loop.tick(0, 0, 5000);  // the window was dragged for five seconds
    loop.tick(5, 5);
    loop.tick(5, 5);
    // No burst of fifty ticks to catch up: the next tick follows a whole
    // tick after the one that came late.
    EXPECT_EQ(loop.starts[3] - loop.starts[2], 100u);
}

TEST(Pacer, TheClockMayWrap)
{
    fake_loop loop;
    loop.clock = 0xFFFFFFFFu - 250u;
    loop.start();
    for (int k = 0; k < 6; k++)
        loop.tick(1, 1);
    for (int k = 1; k < 6; k++)
        EXPECT_EQ(loop.starts[k] - loop.starts[k - 1], 100u) << "tick " << k;
}

TEST(Pacer, AStallBeforeTheSecondFrameKeepsTheHalfTickAfterIt)
{
    for (unsigned int stall : {1000u, 5000u}) {
        SCOPED_TRACE(stall);
        fake_loop loop;
        loop.start();
        loop.tick(0, 0);
        loop.tick(0, 0, 0, stall);  // stopped between the first and the second frame
        for (int k = 0; k < 3; k++)
            loop.tick(0, 0);
        // The late second frame comes at once, then half a tick before the
        // next tick, which keeps whole ticks from there on.
        EXPECT_EQ(loop.halves[1], loop.starts[1] + stall);
        EXPECT_EQ(loop.starts[2] - loop.halves[1], 50u);
        for (int k = 3; k < 5; k++)
            EXPECT_EQ(loop.starts[k] - loop.starts[k - 1], 100u) << "tick " << k;
    }
}
