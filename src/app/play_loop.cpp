// The paced play loop: per tick one event poll, the simulation step with
// the tick's input records and two drawn frames, on the deadlines of the
// pacer; Escape asks whether to go back to the menu, F11 starts the level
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
#include "ui/pacer.h"
#include "ui/screen.h"

void game_play_level()
{
    game_mode_ID = getMenuGamemodeID();
    pacer pace;
    for (;;) {
        // Restart point: at entry, after a reload and after a finished level.
        game_tick_restart();
        pacer_start(pace, sdl_get_ticks());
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
                game_tick_frame_done();
                is_music_playing();
                // The next frame is due half-way through the tick, the
                // tick after at the tick's end.
                if (f == 1)
                    pacer_next_tick(pace);
                unsigned int wait = pacer_wait(pace, f == 0 ? 1 : 0, sdl_get_ticks());
                if (wait > 0)
                    sdl_delay(wait);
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
