// What start-up takes from the settings files before it opens anything: the
// volumes of a first start, of a file without volume keys and of a saved
// file, and that reading never writes a file.
#include <gtest/gtest.h>

#include "app/game_start.h"
#include "engine/configfile.h"
#include "engine/extras.h"
#include "support/test_dirs.h"

TEST(StartupSettings, AFirstStartIsHeardAndWritesNothing)
{
    struct volume_case {
        const char *what;
        const char *file;  // korvadel.cfg, nullptr = none
        int sound, music;
    } cases[] = {
        {"no file: a first start", nullptr, 96, 64},
        {"a file without the volume keys", "name_player1=ANN\n", 0, 0},
        {"an empty file", "", 0, 0},
        {"a file with one volume", "music_volume=100\n", 0, 100},
        {"saved volumes", "sound_volume=12\nmusic_volume=34\n", 12, 34},
        {"saved silence", "sound_volume=0\nmusic_volume=0\n", 0, 0},
    };
    for (const volume_case &c : cases) {
        scoped_data_dir dir;
        if (c.file != nullptr)
            dir.write("korvadel.cfg", c.file);
        game_startup_settings();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(game_startup_sound_volume(), c.sound);
        EXPECT_EQ(game_startup_music_volume(), c.music);
        EXPECT_EQ(dir.exists("korvadel.cfg"), c.file != nullptr) << "starting writes no file";
        EXPECT_FALSE(dir.exists(EXTRAS_FILE));
        if (c.file != nullptr) {
            EXPECT_EQ(dir.read("korvadel.cfg"), c.file);
        }
    }
}

TEST(StartupSettings, TheExtrasFileIsReadWithTheConfiguration)
{
    scoped_data_dir dir;
    dir.write(EXTRAS_FILE, "audio=off\n");
    game_startup_settings();
    EXPECT_EQ(extras_get(setting::audio), 0);
    EXPECT_EQ(dir.read(EXTRAS_FILE), "audio=off\n");
}
