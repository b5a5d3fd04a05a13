// The paced play loop: per tick one event poll, the simulation step with
// the tick's input records and two drawn frames, on the deadlines of the
// pacer; Escape asks whether to go back to the menu, F11 starts the level
// again.
#include "app/game_world.h"
#include "app/play_loop.h"

#include "app/frame_clock.h"
#include "app/tick_sources.h"
#include "app/world_failure.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/match.h"
#include "engine/menu_state.h"
#include "engine/play.h"
#include "engine/tape_recorder.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/endscreens.h"
#include "ui/events.h"
#include "ui/match_screens.h"
#include "ui/display_scale.h"
#include "ui/pacer.h"
#include "ui/screen.h"
#include "ui/smooth.h"
#include "engine/world.h"

void (*play_loop_display)(int players, int frame) = display_update;
bool (*play_loop_hurry)() = nullptr;
void (*play_loop_sounds)(world &w) = game_tick_sounds_play;

// Smooth motion: the frames of half f of the tick, from its deadline until
// the next one; each shows the things the tick moved as far along as its
// slot lies in the tick. The frame count stays as it is meanwhile.
static void smooth_frames(const pacer &pace, int f)
{
    const unsigned int start = pace.t0 + pace.tick * PACER_TICK_MS + (f == 0 ? 0 : PACER_FRAME_MS);
    int slot = 0;
    while (slot >= 0) {
        smooth_set_phase(frame_clock_phase(f, slot));
        const unsigned int began = sdl_get_ticks();
        play_loop_display(game_world.players_num, game_world.frame);
        const unsigned int now = sdl_get_ticks();
        unsigned int wait = 0;
        slot = frame_clock_next(start, slot, now, now - began, &wait);
        if (slot >= 0 && wait > 0)
            sdl_delay(wait);
    }
}

// The sheets at the pixel scale of play while the level runs, at 1x again
// for the menus; smooth motion starts afresh with every game.
struct play_display {
    play_display() { display_apply_scale(game_world.players_num); }
    ~play_display()
    {
        smooth_stop();
        display_unscale();
    }
};

void game_play_level()
{
    play_display display;
    pacer pace;
    for (;;) {
        // Restart point: at entry, after a reload and after a finished level.
        game_tick_restart(game_world);
        pacer_start(pace, sdl_get_ticks());
        bool restart = false;
        while (!restart) {
            if (game_tick_begin(game_world))
                return;  // the mappack is over
            sdl_poll_events();
            app_end_if_failed(game_world);  // a level-skip key's level
            tick_input input = keyboard_input;
            const int filled = tick_sources_fill(&input);
            if (filled == TICK_SOURCE_LEAVE) {
                tape_level_ended(game_world, TAPE_END_MENU);
                return;
            }
            // A network game running ahead may have no tick of the game's
            // world this time: only the frames are drawn and paced.
            const bool stepped = filled != TICK_SOURCE_SKIP;
            const int end = stepped ? game_tick_step(game_world, input) : TICK_GO_ON;
            app_end_if_failed(game_world);
            // A result box's menu question answered yes.
            if (match_screens_leave) {
                match_screens_leave = 0;
                tape_level_ended(game_world, TAPE_END_MENU);
                return;
            }
            if (end != TICK_GO_ON)
                break;
            if (stepped)
                match_tick_seen(game_world);
            // Catching up (a network game come back into, or the frames a
            // game running ahead has): the tick is neither heard nor drawn
            // nor waited for.
            if (play_loop_hurry != nullptr && play_loop_hurry()) {
                for (int f = 0; f < 2 && stepped; f++) {
                    game_tick_frame_glide(game_world, f == 0);
                    game_tick_frame_done(game_world);
                }
                pacer_start(pace, sdl_get_ticks());
                continue;
            }
            // Heard with the tick's first frame.
            play_loop_sounds(game_world);
            // The screen may have changed size (Alt+Return, a resize).
            display_apply_scale(game_world.players_num);
            const bool smooth = smooth_setting() != 0;
            if (smooth)
                smooth_tick_begin();
            else
                smooth_stop();

            // The game's own display shows the half-way frame on its deadline.
            const bool timed_flip = !smooth && play_loop_display == display_update;
            for (int f = 0; f < 2; f++) {
                if (stepped)
                    game_tick_frame_glide(game_world, f == 0);
                if (smooth) {
                    smooth_views_glided(f);
                    smooth_frames(pace, f);
                } else if (f == 0 || !timed_flip) {
                    // The tick's first frame shows as soon as it is drawn.
                    play_loop_display(game_world.players_num, game_world.frame);
                } else {
                    // The second is drawn at once and shown half-way.
                    display_draw(game_world.players_num, game_world.frame);
                    unsigned int wait = pacer_wait(pace, 1, sdl_get_ticks());
                    if (wait > 0)
                        sdl_delay(wait);
                    sdl_flip();
                }
                if (stepped)
                    game_tick_frame_done(game_world);
                is_music_playing();
                // The next frame is due half-way through the tick, the
                // tick after at the tick's end.
                if (f == 1)
                    pacer_next_tick(pace);
                if (f == 1 || !timed_flip) {
                    unsigned int wait = pacer_wait(pace, f == 0 ? 1 : 0, sdl_get_ticks());
                    if (wait > 0)
                        sdl_delay(wait);
                }
            }

            // Pause and help: between two ticks, the pace starting over after.
            if (match_pause_or_help())
                pacer_start(pace, sdl_get_ticks());
            if (sdl_q_pressed() && show_back_to_menu() == 1) {
                tape_level_ended(game_world, TAPE_END_MENU);
                return;
            }
            if (sdl_esc_pressed()) {
                tape_level_ended(game_world, TAPE_END_F11);
                game_level_reload(game_world);
                app_end_if_failed(game_world);
                restart = true;
            }
        }
    }
}
