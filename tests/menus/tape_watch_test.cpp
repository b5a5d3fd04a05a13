// Watching tapes: the keys of the watch screen step through the speeds and
// pause, the browser takes a tape for a row only when it is that row's run,
// and every frame shown of a tape has its line, clear of the status strips.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/mappack.h"
#include "engine/tape.h"
#include "engine/world.h"
#include "menus/menu_harness.h"
#include "platform/keys.h"
#include "platform/sdl_video.h"
#include "ui/events.h"
#include "ui/screen.h"
#include "ui/status_strip.h"
#include "ui/tape_watch.h"
#include "ui/text.h"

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

// What the window shows while a tape plays: every push to the window (a
// flip, or the parts of one) is counted, and the texts written since the
// push before are looked at.
namespace {

struct rect_of {
    int x, y, w, h;
    bool overlaps(const rect_of &o) const
    {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

struct watched {
    bool on = false;
    bool leave_walking = false;  // Escape as soon as player 1 walks
    bool left = false;
    int players = 1;
    int pushes = 0;
    int pushes_without_line = 0;
    bool line_since = false;
    std::vector<std::string> lines;      // the line's texts, one per frame it was written in
    std::vector<std::string> uncovered;  // what the line lay over, when it did
    std::vector<rect_of> frame_texts;    // the other texts of the frame being drawn
    std::vector<rect_of> frame_lines;
};
watched seen;

void note_text(const char *text, int x, int y, int w, int h)
{
    if (!seen.on)
        return;
    if (strncmp(text, "TAPE ", 5) == 0) {
        seen.line_since = true;
        seen.lines.push_back(text);
        seen.frame_lines.push_back({x, y, w, h});
    } else {
        seen.frame_texts.push_back({x, y, w, h});
    }
}

void on_push()
{
    if (!seen.on)
        return;
    seen.pushes++;
    if (!seen.line_since)
        seen.pushes_without_line++;
    seen.line_since = false;
    // The status strips of the views, and the texts written in the frame.
    std::vector<rect_of> status = seen.frame_texts;
    for (int v = 0; v < seen.players; v++) {
        int x, y, w, h;
        rect_of c;
        if (display_view_rect(seen.players, v, getScreenWidth(), getScreenHeight(), &x, &y, &w, &h) &&
            display_status_cover(x, y, w, h, &c.x, &c.y, &c.w, &c.h))
            status.push_back(c);
    }
    for (const rect_of &line : seen.frame_lines)
        for (const rect_of &r : status)
            if (line.overlaps(r))
                seen.uncovered.push_back("the line at " + std::to_string(line.x) + "," + std::to_string(line.y) +
                                         " over " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                                         std::to_string(r.w) + "x" + std::to_string(r.h));
    seen.frame_texts.clear();
    seen.frame_lines.clear();
    // Left while player 1 walks (the next test), or else twice as fast after
    // ten pushes and away after twenty.
    if (seen.leave_walking) {
        if (!seen.left && game_world.players[0].dir != 0 && seen.pushes >= 4) {
            seen.left = true;
            push_key(SDL_KEYDOWN, SDLK_ESCAPE);
            push_key(SDL_KEYUP, SDLK_ESCAPE);
        }
        return;
    }
    if (seen.pushes == 10) {
        push_key(SDL_KEYDOWN, SDLK_RIGHT);
        push_key(SDL_KEYUP, SDLK_RIGHT);
    }
    if (seen.pushes == 20) {
        push_key(SDL_KEYDOWN, SDLK_ESCAPE);
        push_key(SDL_KEYUP, SDLK_ESCAPE);
    }
}

}  // namespace

// The test binary is linked with these in place of SDL's own.
extern "C" int __real_SDL_Flip(SDL_Surface *screen);
extern "C" int __wrap_SDL_Flip(SDL_Surface *screen)
{
    on_push();
    return __real_SDL_Flip(screen);
}
extern "C" void __real_SDL_UpdateRects(SDL_Surface *screen, int n, SDL_Rect *rects);
extern "C" void __wrap_SDL_UpdateRects(SDL_Surface *screen, int n, SDL_Rect *rects)
{
    on_push();
    __real_SDL_UpdateRects(screen, n, rects);
}

TEST(TapeWatch, EveryFrameShownHasTheLineAndItCoversNoStatus)
{
    const char *const tapes[] = {"1-first-steps/level1-speedrun-1p.tape", "1-first-steps/level2-versus-2p.tape",
                                 "1-first-steps/level1-versus-4p.tape"};
    for (const char *name : tapes) {
        SCOPED_TRACE(name);
        menu_world world(640, 480);
        world.dir().copy_shipped("levels/1-first-steps");
        load_mappacks_list();
        tape t;
        std::string why;
        const std::string path = source_dir() + "/tests/tapes/" + name;
        ASSERT_TRUE(tape_read_file(path.c_str(), &t, &why)) << why;
        ASSERT_GE(t.ticks.size(), 20u);
        seen = watched();
        seen.on = true;
        seen.players = t.players;
        text_written = note_text;
        const int played = tape_watch(t, &why);
        text_written = nullptr;
        seen.on = false;
        ASSERT_EQ(played, 1) << why;
        // Escape is taken before the next shown tick.
        EXPECT_GE(seen.pushes, 20);
        EXPECT_LE(seen.pushes, 24);
        EXPECT_EQ(seen.pushes_without_line, 0) << "frames shown without the line";
        EXPECT_EQ(seen.lines.size(), (size_t)seen.pushes) << "one line for each frame";
        ASSERT_FALSE(seen.lines.empty());
        EXPECT_EQ(seen.lines.front(), "TAPE 1X");
        EXPECT_EQ(seen.lines.back(), "TAPE 2X");
        EXPECT_TRUE(seen.uncovered.empty()) << seen.uncovered.size() << " times, first " << seen.uncovered[0];
    }
}

// A tape left while its player walks leaves nothing held: the browser and
// the main menu after it take the keyboard from the players' controls, and a
// walk the tape held there would step through the menu's rows by itself.
TEST(TapeWatch, ATapeLeftWhileItsPlayerWalksLeavesNoKeyHeld)
{
    menu_world world(640, 480);
    world.dir().copy_shipped("levels/1-first-steps");
    load_mappacks_list();
    tape t;
    std::string why;
    const std::string path = source_dir() + "/tests/tapes/1-first-steps/level1-speedrun-1p.tape";
    ASSERT_TRUE(tape_read_file(path.c_str(), &t, &why)) << why;
    seen = watched();
    seen.on = true;
    seen.leave_walking = true;
    ASSERT_EQ(tape_watch(t, &why), 1) << why;
    seen.on = false;
    ASSERT_TRUE(seen.left) << "the tape's player never walked";
    sdl_reset_keyboard();  // as the main menu does when it opens
    for (int p = 0; p < 4; p++) {
        int dx = 0, dy = 0, dig = 0;
        keyboard_get_dir(p, &dx, &dy, &dig);
        EXPECT_EQ(dx, 0) << "player " << p + 1;
        EXPECT_EQ(dy, 0) << "player " << p + 1;
        EXPECT_EQ(dig, 0) << "player " << p + 1;
    }
}
