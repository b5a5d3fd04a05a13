// The shipped effects and tunes: the effects are 48000 Hz 16-bit WAV files
// that start at once, end at rest and never clip; the tunes are 4-channel
// ProTracker modules of at least a minute before they repeat; the mixer
// loads and plays every one of them on the dummy audio driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "support/test_dirs.h"

namespace {

const char *const effects[12] = {
    "start.wav",          "portal.wav",      "stone.wav",       "diamond.wav",
    "playerbeam.wav",     "playermove.wav",  "monstermove.wav", "pickup_diamond.wav",
    "teleporter.wav",     "pickup_item.wav", "pickup_bomb.wav", "playerdied.wav",
};

const char *const tracks[] = {
    "00 keyboard_sid.mod", "highscore.mod",        "01 deep_tunnels.mod",
    "02 boulder_run.mod",  "03 crystal_caves.mod", "04 last_spark.mod",
};

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

uint32_t le32(const std::string &s, size_t at)
{
    return (uint8_t)s[at] | (uint8_t)s[at + 1] << 8 | (uint8_t)s[at + 2] << 16 | (uint32_t)(uint8_t)s[at + 3] << 24;
}
int le16(const std::string &s, size_t at) { return (int16_t)((uint8_t)s[at] | (uint8_t)s[at + 1] << 8); }
int be16(const std::string &s, size_t at) { return (uint8_t)s[at] << 8 | (uint8_t)s[at + 1]; }

std::string shipped(const std::string &rel) { return source_dir() + "/data/" + rel; }

// Seconds from the start of a module to the end of its order list,
// following its speed and tempo commands (a pattern break or jump would
// shorten it; the game's tracks must not use them to loop early).
double module_seconds(const std::string &m, int *jumps)
{
    int song_length = (uint8_t)m[950];
    int speed = 6, tempo = 125;
    double seconds = 0;
    *jumps = 0;
    for (int pos = 0; pos < song_length; pos++) {
        int pat = (uint8_t)m[952 + pos];
        for (int row = 0; row < 64; row++) {
            for (int ch = 0; ch < 4; ch++) {
                size_t at = 1084 + (size_t)pat * 1024 + row * 16 + ch * 4;
                int fx = (uint8_t)m[at + 2] & 15, param = (uint8_t)m[at + 3];
                if (fx == 15 && param > 0) {
                    if (param < 32)
                        speed = param;
                    else
                        tempo = param;
                }
                if (fx == 11 || fx == 13)
                    (*jumps)++;
            }
            seconds += speed * 2.5 / tempo;
        }
    }
    return seconds;
}

class Mixer : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
        ASSERT_EQ(sound_open_audio(), 0);
    }
    void TearDown() override
    {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

}  // namespace

TEST(EffectFiles, AreShortCleanSixteenBitWaves)
{
    for (const char *name : effects) {
        SCOPED_TRACE(name);
        std::string w = slurp(shipped(std::string("sounds/") + name));
        ASSERT_GT(w.size(), 44u);
        EXPECT_EQ(w.substr(0, 4), "RIFF");
        EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(be16(w, 20), 0x0100);        // PCM
        EXPECT_EQ(le32(w, 24), 48000u);        // sample rate
        EXPECT_EQ(le16(w, 34), 16);            // bits
        EXPECT_EQ(w.substr(36, 4), "data");
        uint32_t bytes = le32(w, 40);
        ASSERT_EQ(bytes + 44, w.size());
        int channels = le16(w, 22);
        size_t samples = bytes / 2;
        double seconds = (double)samples / channels / 48000;
        EXPECT_GE(seconds, 0.04);
        EXPECT_LE(seconds, 0.7);
        int peak = 0, first_loud = -1;
        for (size_t i = 0; i < samples; i++) {
            int v = std::abs(le16(w, 44 + 2 * i));
            peak = std::max(peak, v);
            if (first_loud < 0 && v > 1000)
                first_loud = (int)i;
        }
        // Loud enough to hear, below full scale.
        EXPECT_GT(peak, 32768 / 8);
        EXPECT_LT(peak, 32768 * 95 / 100);
        // Sound from the first few milliseconds on, no click at either end.
        EXPECT_GE(first_loud, 0);
        EXPECT_LT(first_loud, 48000 * 15 / 1000);
        EXPECT_LT(std::abs(le16(w, 44)), 200);
        EXPECT_EQ(le16(w, 44 + 2 * (samples - 1)), 0);
        // The last 2 ms fade smoothly: no jump bigger than a few percent.
        for (size_t i = samples - 96; i + 1 < samples; i++)
            EXPECT_LT(std::abs(le16(w, 44 + 2 * (i + 1)) - le16(w, 44 + 2 * i)), 2000) << "sample " << i;
    }
}

TEST(TrackFiles, AreFourChannelModulesOfAMinuteOrMore)
{
    for (const char *name : tracks) {
        SCOPED_TRACE(name);
        std::string m = slurp(shipped(std::string("music/") + name));
        ASSERT_GT(m.size(), 1084u);
        EXPECT_EQ(m.substr(1080, 4), "M.K.");
        int song_length = (uint8_t)m[950];
        int patterns = 0;
        for (int i = 0; i < 128; i++)
            patterns = std::max(patterns, (uint8_t)m[952 + i] + 1);
        // Header, patterns and the sample data add up to the file.
        size_t sample_bytes = 0;
        int instruments = 0;
        for (int s = 0; s < 31; s++) {
            int words = be16(m, 20 + 30 * s + 22);
            sample_bytes += 2 * (size_t)words;
            instruments += words > 0;
            int loop_start = be16(m, 20 + 30 * s + 26), loop_len = be16(m, 20 + 30 * s + 28);
            if (loop_len > 1) {
                EXPECT_LE(loop_start + loop_len, words) << "sample " << s;
            }
        }
        EXPECT_EQ(m.size(), 1084 + (size_t)patterns * 1024 + sample_bytes);
        EXPECT_GE(instruments, 5);  // melody, bass, chords and drums of its own
        int jumps = 0;
        EXPECT_GE(module_seconds(m, &jumps), 60.0);
        EXPECT_EQ(jumps, 0);
        // Sections: more than a couple of different patterns.
        EXPECT_GE(patterns, 6);
        EXPECT_GE(song_length, 8);
        // Every channel plays notes.
        for (int ch = 0; ch < 4; ch++) {
            int notes = 0;
            for (int p = 0; p < patterns; p++)
                for (int row = 0; row < 64; row++) {
                    size_t at = 1084 + (size_t)p * 1024 + row * 16 + ch * 4;
                    notes += (((uint8_t)m[at] & 15) << 8 | (uint8_t)m[at + 1]) != 0;
                }
            EXPECT_GT(notes, 50) << "channel " << ch;
        }
    }
}

TEST_F(Mixer, LoadsEveryEffect)
{
    for (const char *name : effects) {
        std::string path = shipped(std::string("sounds/") + name);
        Mix_Chunk *c = Mix_LoadWAV(path.c_str());
        ASSERT_NE(c, nullptr) << name << ": " << Mix_GetError();
        EXPECT_GT(c->alen, 0u);
        Mix_FreeChunk(c);
    }
}

TEST_F(Mixer, LoadsAndPlaysEveryTrack)
{
    for (const char *name : tracks) {
        std::string path = shipped(std::string("music/") + name);
        Mix_Music *m = Mix_LoadMUS(path.c_str());
        ASSERT_NE(m, nullptr) << name << ": " << Mix_GetError();
        EXPECT_EQ(Mix_PlayMusic(m, 0), 0) << name;
        EXPECT_EQ(Mix_PlayingMusic(), 1) << name;
        Mix_HaltMusic();
        Mix_FreeMusic(m);
    }
}
