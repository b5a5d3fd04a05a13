// Watching a tape; see tape_watch.h.
#include "ui/tape_watch.h"

#include <cstdio>
#include <cstring>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/play.h"
#include "engine/tape_player.h"
#include "platform/keys.h"
#include "platform/sdl_video.h"
#include "ui/display_scale.h"
#include "ui/events.h"
#include "ui/pacer.h"
#include "ui/screen.h"
#include "ui/status_strip.h"
#include "ui/text.h"
#include "engine/world.h"

const int tape_watch_speeds[TAPE_WATCH_SPEEDS] = {1, 2, 4, 8, 16};

void tape_watch_key(tape_watch_state &s, int key)
{
    switch (key) {
    case KEY_RIGHT:
    case '+':
    case 270:  // keypad +
        if (s.speed < TAPE_WATCH_SPEEDS - 1)
            s.speed++;
        break;
    case KEY_LEFT:
    case '-':
    case 269:  // keypad -
        if (s.speed > 0)
            s.speed--;
        break;
    case KEY_SPACE:
    case 'p':
        s.paused = !s.paused;
        break;
    case KEY_ESCAPE:
        s.leave = 1;
        break;
    default:
        break;
    }
}

int tape_matches_row(const tape &t, const char *name, int score)
{
    if (name == nullptr || t.end_reason != TAPE_END_EXIT)
        return 0;
    for (int p = 0; p < t.players && p < PLAYERS_MAX; p++) {
        // In COOP every record scores what player 1 holds.
        const int scored = t.mode == 1 ? t.ends[0].score : t.ends[p].score;
        if (t.names[p] == name && scored == score)
            return 1;
    }
    return 0;
}

// The line over the playfield: the speed, the pause or the end.
static char label[40];

static void set_label(const tape_watch_state &s)
{
    if (s.paused)
        snprintf(label, sizeof label, "TAPE PAUSED");
    else
        snprintf(label, sizeof label, "TAPE %dX", tape_watch_speeds[s.speed]);
}

// Drawn into each frame (so every frame shown has it), in the middle just
// below the status strips of the top views, where it covers none of them.
static void draw_label(int players, int screen_w, int screen_h)
{
    const int s = display_scale();
    int y = 4 * s;
    int vx, vy, vw, vh, cx, cy, cw, ch;
    if (display_view_rect(players, 0, screen_w, screen_h, &vx, &vy, &vw, &vh) &&
        display_status_cover(vx, vy, vw, vh, &cx, &cy, &cw, &ch))
        y = cy + ch + 4 * s;
    text_write(label, screen_w / 2, y, 4, 0);
}

// A frame of the tape as play draws it, at the pixel scale of play (the
// window may have changed since the last one), with the line.
static void show_frame(const tape &t)
{
    display_apply_scale(t.players);
    display_overlay = draw_label;
    display_update(t.players, game_world.frame);
    display_overlay = nullptr;
}

// The keys pressed since the last look, one at a time.
static void take_keys(tape_watch_state &s)
{
    sdl_poll_events();
    if (sdl_last_key != 0) {
        tape_watch_key(s, sdl_last_key);
        sdl_last_key = 0;
    }
    if (sdl_q_pressed()) {
        s.leave = 1;
        sdl_key_q = 0;
    }
}

int tape_watch(const tape &t, std::string *why)
{
    if (!tape_player_start(game_world, t, why)) {
        tape_player_stop(game_world);
        return 0;
    }
    sdl_reset_keyboard();
    tape_watch_state s;
    pacer pace;
    pacer_start(pace, sdl_get_ticks());
    size_t k = 0;
    int end = TICK_GO_ON;
    while (k < t.ticks.size() && end == TICK_GO_ON && !s.leave) {
        take_keys(s);
        set_label(s);
        if (s.paused) {
            show_frame(t);
            sdl_delay(50);
            pacer_start(pace, sdl_get_ticks());
            continue;
        }
        // The ticks of one shown tick: all but the last run unseen.
        const int steps = tape_watch_speeds[s.speed];
        for (int n = 0; n < steps && k < t.ticks.size() && end == TICK_GO_ON; n++) {
            end = tape_player_tick(game_world, t, k++);
            if (end != TICK_GO_ON)
                break;
            for (int f = 0; f < 2; f++) {
                game_tick_frame_glide(game_world, f == 0);
                if (n == steps - 1 || k == t.ticks.size()) {
                    show_frame(t);
                    game_tick_frame_done(game_world);
                    if (f == 1)
                        pacer_next_tick(pace);
                    unsigned int wait = pacer_wait(pace, f == 0 ? 1 : 0, sdl_get_ticks());
                    if (wait > 0)
                        sdl_delay(wait);
                } else {
                    game_tick_frame_done(game_world);
                }
            }
        }
    }
    if (end == TICK_GO_ON && k == t.ticks.size())
        tape_player_finish(game_world, t);
    // The last picture stays a moment, or until a key.
    const unsigned int until = sdl_get_ticks() + 1500;
    sdl_last_key = 0;
    snprintf(label, sizeof label, "TAPE ENDS");
    while (!s.leave && sdl_last_key == 0 && (int)(until - sdl_get_ticks()) > 0) {
        show_frame(t);
        sdl_delay(50);
        sdl_poll_events();
    }
    tape_player_stop(game_world);
    display_unscale();  // the browser again
    sdl_reset_keyboard();
    return 1;
}
