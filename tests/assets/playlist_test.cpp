// The sound module over the mixer on the dummy audio driver: the effects
// table and its channels, the playlist built from the music directory, the
// steps through it, fades and volumes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include <string>

#include "engine/configfile.h"
#include "engine/edge.h"
#include "platform/sound.h"
#include "support/test_dirs.h"

namespace {

// Each test runs the sound module against a real mixer on SDL's dummy driver, with its own data
// directory that it fills before calling load_music_list, load_music or load_sounds. Results are
// read back through the module's getters and the Mix_ queries, so both the remembered state and
// what the mixer does are checked. Calls that may print are wrapped in a stdout capture, either to
// compare the text or to keep it out of the test log.
class Sound : public testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before SDL_Init, which picks the audio driver from the environment; the
        // final 1 overrides a value already set there.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        configfile_set_switches(0, 0, 0, 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(sound_open_audio(), 0);
        // Puts both volumes at a known level, since the module remembers them and one test leaves
        // them at 33 and 77. The mixer's own maximum is 128, so 100 is a value it reports back
        // unchanged.
        set_music_volume(100);
        set_sound_volume(100);
    }
    void TearDown() override
    {
        // Halting comes before the track is freed, because freeing music that is still fading out
        // makes the mixer wait for the fade to end.
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        // A track still loaded when the mixer closes loses its samples.
        free_music();
        Mix_CloseAudio();
        SDL_Quit();
    }
    // The music directory of the playlist cases.
    void write_fixture_music()
    {
        dir.copy_shipped("music/00 keyboard_sid.mod");
        dir.copy_shipped("music/highscore.mod");
        // A real module under a name that sorts after a.xm. In the sorted list entries 0 and 2 can
        // be played, while 1 and 3 are plain text.
        dir.write("music/b.mod", source_read("music/01 deep_tunnels.mod"));
        dir.write("music/a.xm", "not really a module");
        dir.write("music/readme.txt", "tracks of the game\n");
    }
    // Reads a file of the source tree's data directory whole, in binary, so it can be written back
    // under another name. A file that cannot be opened gives an empty string.
    static std::string source_read(const std::string &rel)
    {
        FILE *f = fopen((source_dir() + "/data/" + rel).c_str(), "rb");
        std::string out;
        if (f) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0)
                out.append(buf, n);
            fclose(f);
        }
        return out;
    }
    // As a member it is built before SetUp and destroyed after TearDown, when the mixer is already
    // closed.
    scoped_data_dir dir;
};

}  // namespace

TEST_F(Sound, PlaylistTakesEveryNameButHighscoreInByteOrder)
{
    write_fixture_music();
    load_music_list();
    // Five files less highscore.mod. The readme counts too: the list does not filter by extension.
    ASSERT_EQ(get_music_entries(), 4);
    EXPECT_STREQ(get_music_entry(0), "00 keyboard_sid.mod");
    EXPECT_STREQ(get_music_entry(1), "a.xm");
    EXPECT_STREQ(get_music_entry(2), "b.mod");
    EXPECT_STREQ(get_music_entry(3), "readme.txt");
}

TEST_F(Sound, ByteOrderPutsCapitalsAndDigitsFirst)
{
    dir.write("music/beta.mod", "x");
    dir.write("music/Zeta.mod", "x");
    dir.write("music/alpha.mod", "x");
    dir.write("music/10 ten.mod", "x");
    load_music_list();
    ASSERT_EQ(get_music_entries(), 4);
    // The first bytes are '1' (49), 'Z' (90), 'a' (97) and 'b' (98); an order that ignored case
    // would put Zeta.mod last.
    EXPECT_STREQ(get_music_entry(0), "10 ten.mod");
    EXPECT_STREQ(get_music_entry(1), "Zeta.mod");
    EXPECT_STREQ(get_music_entry(2), "alpha.mod");
    EXPECT_STREQ(get_music_entry(3), "beta.mod");
}

TEST_F(Sound, DebugLinesTellTheScanAndBothOrders)
{
    dir.write("music/b.mod", "x");
    dir.write("music/a.mod", "x");
    configfile_set_switches(1, 0, 0, 0);
    testing::internal::CaptureStdout();
    load_music_list();
    std::string out = testing::internal::GetCapturedStdout();
    configfile_set_switches(0, 0, 0, 0);
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(out.rfind("...getting musiclist\n", 0), 0u);
    EXPECT_NE(out.find("found musicfile a.mod\n"), std::string::npos);
    EXPECT_NE(out.find("found musicfile b.mod\n"), std::string::npos);
    // The scan also names the directory's own entry, yet the count below stays at 2.
    EXPECT_NE(out.find("found musicfile .\n"), std::string::npos);
    size_t count = out.find("2 Files found\n"), sort = out.find("sort...\n");
    ASSERT_NE(count, std::string::npos);
    ASSERT_NE(sort, std::string::npos);
    // After sorting the list reads a, b.
    std::string sorted = out.substr(sort);
    EXPECT_NE(sorted.find("test0 a.mod\ntest1 b.mod\n"), std::string::npos);
    // The part between the count and the sort lists the names as the directory gave them. That
    // order depends on the file system, so only the labels are checked.
    std::string found = out.substr(count, sort - count);
    EXPECT_NE(found.find("test0 "), std::string::npos);
    EXPECT_NE(found.find("test1 "), std::string::npos);
}

TEST_F(Sound, QuietWithoutDebug)
{
    dir.write("music/a.mod", "x");
    testing::internal::CaptureStdout();
    load_music_list();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Sound, MissingMusicDirectoryKeepsTheOldList)
{
    write_fixture_music();
    load_music_list();
    ASSERT_EQ(get_music_entries(), 4);
    dir.write("x", "");
    std::string music = dir.data_path("music");
    ASSERT_EQ(system(("rm -rf '" + music + "'").c_str()), 0);
    // The directory cannot be opened now, and the earlier four entries must survive. This differs
    // from a directory that exists but is empty, which gives a list of 0.
    load_music_list();
    EXPECT_EQ(get_music_entries(), 4);
    EXPECT_STREQ(get_music_entry(2), "b.mod");
}

TEST_F(Sound, NextWrapsToTheFirstAndPreviousToTheLast)
{
    write_fixture_music();
    load_music_list();
    set_song_id(3);
    testing::internal::CaptureStdout();
    // Entry 3 is the last of four, so the step wraps to 0.
    next_music();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(get_song_id(), 0);
    EXPECT_STREQ(get_music_filename(), "00 keyboard_sid.mod");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    testing::internal::CaptureStdout();
    previous_music();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(get_song_id(), 3);
    EXPECT_STREQ(get_music_filename(), "readme.txt");
    // readme.txt is no music: the fade-in reports it and nothing plays.
    EXPECT_EQ(out.rfind("Mix_FadeInMusic: ", 0), 0u);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // The play loop's check then moves on to the next track, which plays.
    testing::internal::CaptureStdout();
    // More than a query: with nothing playing it steps on, here from 3 round to 0.
    is_music_playing();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(get_song_id(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // A playing track is left alone.
    is_music_playing();
    EXPECT_EQ(get_song_id(), 0);
}

TEST_F(Sound, StepsThroughTheListInOrder)
{
    write_fixture_music();
    load_music_list();
    set_song_id(0);
    // The first step leaves entry 0, so the names start at entry 1; five steps visit 1, 2, 3, 0,
    // 1. Tracks that cannot play are still stops on the way.
    const char *expect[] = {"a.xm", "b.mod", "readme.txt", "00 keyboard_sid.mod", "a.xm"};
    for (const char *name : expect) {
        testing::internal::CaptureStdout();
        next_music();
        testing::internal::GetCapturedStdout();
        EXPECT_STREQ(get_music_filename(), name);
    }
    EXPECT_EQ(get_song_id(), 1);
}

TEST_F(Sound, EmptyPlaylistOnlyStopsTheMusic)
{
    // The list was filled once, then rebuilt from an empty directory.
    load_music_list();
    ASSERT_EQ(get_music_entries(), 0);
    dir.copy_shipped("music/highscore.mod");
    load_music("highscore.mod");
    // Something has to be playing first, or the silence checked after the steps would prove
    // nothing.
    play_music(-1);
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    set_song_id(0);
    testing::internal::CaptureStdout();
    next_music();
    previous_music();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(get_song_id(), 0);
    EXPECT_STREQ(get_music_filename(), "");
}

TEST_F(Sound, LoadMusicUsesTheMusicFolderAndPrintsThePathWhenDebugging)
{
    dir.copy_shipped("music/00 keyboard_sid.mod");
    configfile_set_switches(1, 0, 0, 0);
    testing::internal::CaptureStdout();
    load_music("00 keyboard_sid.mod");
    std::string out = testing::internal::GetCapturedStdout();
    configfile_set_switches(0, 0, 0, 0);
    EXPECT_EQ(out, "loading musicfile /music/00 keyboard_sid.mod\n");
    play_music(-1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // The stream carries the music volume.
    EXPECT_EQ(Mix_VolumeMusic(-1), 100);
}

TEST_F(Sound, MissingTrackReportsTheFadeInError)
{
    testing::internal::CaptureStdout();
    load_music("nothing.mod");
    play_music(0);
    std::string out = testing::internal::GetCapturedStdout();
    // The error text stands at the very start of the output, so load_music printed nothing about
    // the missing file; the failure only shows when play is asked for.
    EXPECT_EQ(out.rfind("Mix_FadeInMusic: ", 0), 0u);
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(Sound, ThousandNamesAtMost)
{
    // Five names more than the list holds. They run from t1000 to t2004, all with four digits, so
    // byte order is also numeric order.
    for (int i = 0; i < 1005; i++)
        dir.write("music/t" + std::to_string(1000 + i) + ".mod", "");
    load_music_list();
    EXPECT_EQ(get_music_entries(), 1000);
    // Sorted, whichever 1000 the listing gave first.
    for (int i = 1; i < 1000; i++)
        ASSERT_LT(std::string(get_music_entry(i - 1)), std::string(get_music_entry(i)));
}

TEST_F(Sound, FixedChannelRestartsWhileFreeChannelsOverlap)
{
    dir.copy_shipped("sounds");
    load_sounds();
    play_sound(2, 5);
    // The same channel again: the second start replaces the first, leaving one channel busy. With
    // -1 the mixer picks a free channel each time, so the two later calls bring the total to 3.
    play_sound(2, 5);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Playing(5), 1);
    play_sound(7, -1);
    play_sound(7, -1);
    EXPECT_EQ(Mix_Playing(-1), 3);
}

TEST_F(Sound, MissingEffectStaysSilent)
{
    dir.copy_shipped("sounds");
    std::string gone = dir.data_path("sounds/diamond.wav");
    // Removed before load_sounds, so the table is loaded with a gap at effect 3, while effect 11,
    // the last valid id, still plays.
    ASSERT_EQ(remove(gone.c_str()), 0);
    testing::internal::CaptureStdout();
    load_sounds();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    play_sound(3, 6);
    EXPECT_EQ(Mix_Playing(-1), 0);
    play_sound(11, -1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    // Ids outside the table are ignored.
    play_sound(12, -1);
    play_sound(-1, -1);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(Sound, VolumesApplyAndAreRemembered)
{
    dir.copy_shipped("sounds");
    load_sounds();
    // Keeps channel 0 in use, so the volume change is checked on a started channel as well as on
    // idle ones.
    play_sound(4, 0);
    set_sound_volume(0);
    EXPECT_EQ(get_sound_volume(), 0);
    // A volume of -1 asks the mixer for the current value without changing it.
    for (int ch = 0; ch < 16; ch++)
        EXPECT_EQ(Mix_Volume(ch, -1), 0) << ch;
    set_sound_volume(77);
    EXPECT_EQ(Mix_Volume(3, -1), 77);
    set_music_volume(33);
    EXPECT_EQ(get_music_volume(), 33);
    EXPECT_EQ(Mix_VolumeMusic(-1), 33);
}

TEST_F(Sound, FadeOutBeginsAndReturns)
{
    dir.copy_shipped("music/highscore.mod");
    load_music("highscore.mod");
    play_music(-1);
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    music_fadeout(300);
    // Still fading right after the call, so music_fadeout starts the fade and does not wait out
    // the 300 ms.
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    // With no music it returns at once.
    Mix_HaltMusic();
    music_fadeout(300);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(Sound, MenuTrackLoadsOverTheFadedOne)
{
    // The menu and the highscore screens fade the current track out and
    // load their own over it.
    dir.copy_shipped("music/00 keyboard_sid.mod");
    dir.copy_shipped("music/highscore.mod");
    load_music("00 keyboard_sid.mod");
    play_music(-1);
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    music_fadeout(200);
    load_music("highscore.mod");
    play_music(-1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Playing alone could still mean the old track on its way out. Fading in is allowed, as a new
    // track may start that way.
    EXPECT_NE(Mix_FadingMusic(), MIX_FADING_OUT);
}
