// The menu's track after a game: the game's track is still fading out when
// the player answers "back to menu"; the mixer would hold the menu until the
// fade is over, so the menu queues its track and starts it on a later pass.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/configfile.h"
#include "menus/menu_harness.h"
#include "platform/sound.h"
#include "ui/menu.h"

TEST(MenuMusic, EnteringWhileATrackFadesOutDoesNotWaitForIt)
{
    menu_world world;
    world.dir().copy_shipped("music");
    configfile_set_switches(0, 0, 0, 0);
    ASSERT_EQ(sound_open_audio(), 0);
    set_music_volume(64);
    // The game's track, past its fade-in (a fade-out asked for during a
    // fade-in is over almost at once).
    Mix_Music *game_track = Mix_LoadMUS(world.dir().data_path("music/01 deep_tunnels.mod").c_str());
    ASSERT_NE(game_track, nullptr);
    ASSERT_EQ(Mix_PlayMusic(game_track, 0), 0);
    music_fadeout(1500);  // Return on the back-to-menu question

    int selection = 3;
    menu_main_enter(&selection);
    // Had the entry waited, the 1.5 s fade would be over by now.
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT) << "the menu came up while the old track fades";
    EXPECT_STREQ(music_queued(), "00 keyboard_sid.mod");
    EXPECT_EQ(selection, 0);

    main_pass_with(&selection, 0);
    EXPECT_STREQ(music_queued(), "00 keyboard_sid.mod") << "still fading: still queued";
    Mix_HaltMusic();  // the fade's end
    Mix_FreeMusic(game_track);
    main_pass_with(&selection, 0);
    EXPECT_STREQ(music_queued(), "");
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the menu's track plays";

    // Nothing fading: the track starts on entry, as ever.
    Mix_HaltMusic();
    menu_main_enter(&selection);
    EXPECT_STREQ(music_queued(), "");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // A fade-out asked for before the queued track starts drops it.
    music_fadeout(1500);
    music_queue("00 keyboard_sid.mod", -1);
    music_fadeout(500);
    EXPECT_STREQ(music_queued(), "");
    Mix_HaltMusic();
    free_music();  // the last stream goes before the mixer closes
    Mix_HaltMusic();
    Mix_CloseAudio();
}
