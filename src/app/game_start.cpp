// Start-up order and one game from level 1 to the end of the mappack.
#include "app/game_start.h"

#include <cstdio>
#include <cstdlib>

#include "app/play_loop.h"
#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/paths.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/world.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/sheets.h"

sdl_sprite *gamebackground = nullptr;

void game_startup()
{
    player_set_name(0, "P1");
    player_set_name(1, "P2");
    player_set_name(2, "P3");
    player_set_name(3, "P4");
    configfile_load();
    extras_load();
    sdl_init();
    // With audio=off the game runs silently: the mixer is never opened.
    if (sound_audio_wanted() && sound_open_audio() != 0) {
        printf("Unable to open audio!\n");
        fflush(stdout);
        const std::string &saves = paths_current().user_dir;
        fprintf(stderr, "To play without sound, put the line audio=off in %s/%s\n",
                saves.empty() ? "data" : saves.c_str(), EXTRAS_FILE);
        exit(1);
    }
    set_sound_volume(get_config_sound_volume());
    set_music_volume(get_config_music_volume());
    for (int p = 0; p < 4; p++)
        player_set_default_keys(p);
    setMenuMappackID(0);
    setMenuGamemodeID(BOMBERDASH);
    load_sounds();
    display_load_titles();
}

void game_start()
{
    game_mode_ID = getMenuGamemodeID();
    game_level = 0;
    player_null_score();
    gamebackground = sdl_sprite_load("gfx/gbg.jpg", 1, 1);
    sdl_flip();
    game_level_load_next();
    game_play_level();
    sdl_sprite_free(gamebackground);
    gamebackground = nullptr;
}
