// The paced play loop: per tick one event poll, the simulation step with
// the keyboard's input records, and two drawn frames that share a budget of
// 100 ms; Escape asks whether to go back to the menu, F11 starts the level
// again.
#include "app/play_loop.h"

#include "app/tick_sources.h"

#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/menu_state.h"
#include "engine/play.h"
#include "engine/tape_recorder.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/endscreens.h"
#include "ui/events.h"
#include "ui/screen.h"

void game_play_level()
{
    game_mode_ID = getMenuGamemodeID();
    for (;;) {
        // Restart point: at entry, after a reload and after a finished level.
        game_tick_restart();
        unsigned int reference = sdl_get_ticks();
        bool restart = false;
        while (!restart) {
            if (game_tick_begin())
                return;  // the mappack is over
            sdl_poll_events();
            tick_input input = keyboard_input;
            if (!tick_sources_fill(&input)) {
                tape_level_ended(TAPE_END_MENU);
                return;
            }
            if (game_tick_step(input) != TICK_GO_ON)
                break;

            for (int f = 0; f < 2; f++) {
                game_tick_frame_glide(f == 0);
                display_update(game_players_num, game_frame);
                // Each frame waits until 100 ms after the reading taken for
                // the frame before; the reading is taken before the delay.
                unsigned int now = sdl_get_ticks();
                int wait = (int)(reference + 100 - now);
                if (wait > 0)
                    sdl_delay((unsigned int)wait);
                reference = now;
                game_tick_frame_done();
                is_music_playing();
            }

            if (sdl_q_pressed() && show_back_to_menu() == 1) {
                tape_level_ended(TAPE_END_MENU);
                return;
            }
            if (sdl_esc_pressed()) {
                tape_level_ended(TAPE_END_F11);
                game_level_reload();
                restart = true;
            }
        }
    }
}
