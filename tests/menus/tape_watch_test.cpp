// Watching tapes: the keys of the watch screen step through the speeds and
// pause, and the browser takes a tape for a row only when it is that row's
// run.
#include <gtest/gtest.h>

#include "engine/tape.h"
#include "platform/keys.h"
#include "ui/tape_watch.h"

TEST(TapeWatch, KeysStepThroughTheSpeedsAndPause)
{
    tape_watch_state s;
    const int expected_faster[] = {2, 4, 8, 16, 16};
    for (int want : expected_faster) {
        tape_watch_key(s, KEY_RIGHT);
        EXPECT_EQ(tape_watch_speeds[s.speed], want);
    }
    tape_watch_key(s, '-');
    EXPECT_EQ(tape_watch_speeds[s.speed], 8);
    for (int i = 0; i < 6; i++)
        tape_watch_key(s, KEY_LEFT);
    EXPECT_EQ(tape_watch_speeds[s.speed], 1) << "no step below 1x";
    tape_watch_key(s, '+');
    EXPECT_EQ(tape_watch_speeds[s.speed], 2);
    EXPECT_EQ(s.paused, 0);
    tape_watch_key(s, KEY_SPACE);
    EXPECT_EQ(s.paused, 1);
    tape_watch_key(s, 'p');
    EXPECT_EQ(s.paused, 0);
    EXPECT_EQ(s.leave, 0);
    tape_watch_key(s, 'x');
    EXPECT_EQ(s.leave, 0);
    tape_watch_key(s, KEY_ESCAPE);
    EXPECT_EQ(s.leave, 1);
}

TEST(TapeWatch, ATapeBelongsToTheRowOfItsRun)
{
    tape t;
    t.players = 2;
    t.names[0] = "ANN";
    t.names[1] = "BOB";
    t.names[2] = "CY";
    t.end_reason = TAPE_END_EXIT;
    t.ends[0].score = 7;
    t.ends[1].score = 3;
    struct row {
        int mode;
        const char *name;
        int score;
        int end;
        int matches;
    } rows[] = {
        {0, "ANN", 7, TAPE_END_EXIT, 1},
        {0, "BOB", 3, TAPE_END_EXIT, 1},
        {0, "BOB", 7, TAPE_END_EXIT, 0},  // another player's score
        {0, "CY", 0, TAPE_END_EXIT, 0},   // not a player of the tape
        {0, "ANN", 7, TAPE_END_DEAD, 0},  // no run into the table
        {1, "BOB", 7, TAPE_END_EXIT, 1},  // COOP: all score what player 1 holds
        {1, "BOB", 3, TAPE_END_EXIT, 0},
    };
    for (const row &r : rows) {
        t.mode = (uint8_t)r.mode;
        t.end_reason = (uint8_t)r.end;
        EXPECT_EQ(tape_matches_row(t, r.name, r.score), r.matches) << r.name << " " << r.score << " mode " << r.mode;
    }
    EXPECT_EQ(tape_matches_row(t, nullptr, 7), 0);
}
