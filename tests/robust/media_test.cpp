// Fault injection on pictures, sounds and music: a missing music folder, a
// music file that is no music, sound files missing or cut short, and image
// sheets that are no pictures.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/sheets.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

void open_video_and_audio()
{
    // No sound card is needed (nor wanted) for these tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setScreenWidth(640);
    setScreenHeight(480);
    setFullscreen(0);
    sdl_init();
    ASSERT_EQ(sound_open_audio(), 0);
}

std::string le16(int v) { return std::string{(char)(v & 0xff), (char)((v >> 8) & 0xff)}; }
std::string le32(uint32_t v) { return le16((int)(v & 0xffff)) + le16((int)(v >> 16)); }

// A WAV file at the mixer's format; data_claimed may promise more sample
// bytes than follow.
std::string wav(uint32_t data_bytes, uint32_t data_claimed)
{
    std::string fmt = "fmt " + le32(16) + le16(1) + le16(2) + le32(48000) + le32(48000 * 4) + le16(4) + le16(16);
    std::string data = "data" + le32(data_claimed) + std::string(data_bytes, '\x10');
    return "RIFF" + le32((uint32_t)(4 + fmt.size() + 8 + data_claimed)) + "WAVE" + fmt + data;
}

// An image sheet as a BMP (the loader goes by content, not by name).
void write_sheet(const scoped_data_dir &dir, const std::string &name, int w, int h)
{
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0xff00, 0xff, 0);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 30, 120, 60));
    fs::create_directories(fs::path(dir.data_path(name)).parent_path());
    ASSERT_EQ(SDL_SaveBMP(s, dir.data_path(name).c_str()), 0);
    SDL_FreeSurface(s);
}

}  // namespace

// No music folder: an empty playlist, and stepping through it, asking
// whether music plays and loading the highscore track all go quietly on.
TEST(MissingMusic, NoFolderIsAnEmptyPlaylist)
{
    scoped_data_dir dir;
    fs::remove_all(dir.data_path("music"));
    open_video_and_audio();
    load_music_list();
    EXPECT_EQ(get_music_entries(), 0);
    testing::internal::CaptureStdout();
    next_music();
    previous_music();
    is_music_playing();
    load_music("highscore.mod");
    play_music(-1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(out.rfind("Mix_FadeInMusic: ", 0), 0u) << out;
}

// A music file that is no music is skipped at its turn.
TEST(MissingMusic, TrackThatIsNoMusicIsSkipped)
{
    scoped_data_dir dir;
    dir.write("music/readme.txt", "not a module\n");
    open_video_and_audio();
    load_music_list();
    ASSERT_EQ(get_music_entries(), 1);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; i++)
        is_music_playing();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_NE(out.find("Mix_FadeInMusic: "), std::string::npos);
}

struct sound_case {
    const char *name;
    bool present;
    std::string bytes;
    int plays;  // 1 plays, 0 silent, -1 either (but no crash)
};

void PrintTo(const sound_case &c, std::ostream *os) { *os << c.name; }

class SoundFile : public testing::TestWithParam<sound_case> {};

// The step sound (id 5, "sounds/playermove.wav") in various states; every
// other effect file is missing. Playing any effect never fails.
TEST_P(SoundFile, MissingOrBrokenEffectStaysSilent)
{
    const sound_case &c = GetParam();
    scoped_data_dir dir;
    if (c.present)
        dir.write("sounds/playermove.wav", c.bytes);
    open_video_and_audio();
    load_sounds();
    for (int id = -1; id <= 12; id++)
        play_sound(id, 4);
    Mix_HaltChannel(-1);
    play_sound(5, 3);
    if (c.plays >= 0) {
        EXPECT_EQ(Mix_Playing(3), c.plays);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Robust, SoundFile,
    testing::Values(sound_case{"whole", true, wav(48000, 48000), 1}, sound_case{"missing", false, "", 0},
                    sound_case{"empty", true, "", 0}, sound_case{"riff_only", true, "RIFF\x10\0\0\0WAVE", 0},
                    sound_case{"not_a_wav", true, "hello, this is text\n", 0},
                    sound_case{"data_cut_short", true, wav(1000, 200000), -1},
                    sound_case{"header_cut_in_fmt", true, wav(0, 0).substr(0, 30), 0}),
    [](const testing::TestParamInfo<sound_case> &info) { return std::string(info.param.name); });

struct sheet_case {
    const char *name;
    const char *file;  // the sheet that is broken
    std::string bytes; // its content; empty: a 3 x 1 picture, smaller than its grid
    const char *why;   // the line after the message: the file and the reason
};

void PrintTo(const sheet_case &c, std::ostream *os) { *os << c.name; }

class BrokenSheet : public testing::TestWithParam<sheet_case> {};

// A sheet that is no picture, an empty one, a cut-short one, one too small
// for its grid, one that is missing, cannot be read or is a folder ends the
// start-up with the sheet's message and the reason, never a crash.
TEST_P(BrokenSheet, EndsWithNoSuchImage)
{
    // The audio device runs a thread: the child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const sheet_case &c = GetParam();
    scoped_data_dir dir;
    open_video_and_audio();
    write_sheet(dir, "gfx/empty.jpg", 128, 32);
    write_sheet(dir, "gfx/boulder.png", 32, 32);
    if (c.bytes.empty()) {
        write_sheet(dir, c.file, 3, 1);
    } else if (c.bytes == "cut") {
        write_sheet(dir, c.file, 64, 64);
        std::string whole = dir.read(c.file);
        dir.write(c.file, whole.substr(0, whole.size() / 3));
    } else if (c.bytes == "mem") {
        // Reading the process's own memory at offset 0 fails with EIO.
        fs::remove(dir.data_path(c.file));
        fs::create_symlink("/proc/self/mem", dir.data_path(c.file));
    } else if (c.bytes == "gone") {
        fs::remove(dir.data_path(c.file));
    } else if (c.bytes == "folder") {
        fs::remove(dir.data_path(c.file));
        fs::create_directory(dir.data_path(c.file));
    } else {
        dir.write(c.file, c.bytes == "none" ? std::string() : c.bytes);
    }
    std::string message = "^No such image data/" + std::string(c.file) + "\ndata/" + c.file + ": " + c.why + "\n$";
    EXPECT_EXIT(display_load_titles(), testing::ExitedWithCode(1), message);
}

INSTANTIATE_TEST_SUITE_P(
    Robust, BrokenSheet,
    testing::Values(sheet_case{"text", "gfx/boulder.png", "this is not a picture\n", "Unsupported image format"},
                    sheet_case{"empty_file", "gfx/boulder.png", "none", "Unsupported image format"},
                    sheet_case{"cut_short", "gfx/boulder.png", "cut", "Error reading from datastream"},
                    sheet_case{"smaller_than_grid", "gfx/empty.jpg", "",
                               "a picture of 3 x 1 pixels cannot be cut into 4 x 1 frames"},
                    sheet_case{"read_error", "gfx/boulder.png", "mem", "Input/output error"},
                    sheet_case{"missing", "gfx/boulder.png", "gone", "No such file or directory"},
                    sheet_case{"folder", "gfx/boulder.png", "folder", "Is a directory"}),
    [](const testing::TestParamInfo<sheet_case> &info) { return std::string(info.param.name); });

// Pictures, sounds and music are opened by the libraries themselves, which
// would wait for a FIFO's writer: one in their place is refused before it is
// opened. A sound or track that is a FIFO stays silent, a picture sheet ends
// the game with its one line, as a missing one does. Each runs in a child an
// alarm ends after a few seconds, so a wait shows as the alarm.
TEST(MediaNotARegularFile, NoLibraryIsHandedAFifo)
{
    struct media_case {
        const char *name;
        const char *file;  // below data/
        void (*use)();
        int status;        // the child's exit status
        const char *said;  // a part of its standard error
    };
    const media_case cases[] = {
        {"a sound", "sounds/playermove.wav", [] { load_sounds(); play_sound(5, 4); }, 0, ""},
        {"a track", "music/00 track.mod",
         [] {
             load_music_list();
             load_music("00 track.mod");
             play_music(0);
         },
         0, ""},
        {"a picture sheet", "gfx/boulder.png", [] { sdl_sprite_load("gfx/boulder.png", 1, 1); }, 1,
         "gfx/boulder.png: not a regular file"},
    };
    for (const media_case &c : cases) {
        SCOPED_TRACE(c.name);
        scoped_data_dir dir;
        fs::create_directories(fs::path(dir.data_path(c.file)).parent_path());
        ASSERT_EQ(mkfifo(dir.data_path(c.file).c_str(), 0644), 0);
        const std::string err = dir.root() + "/media.err";
        fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            alarm(5);
            if (freopen(err.c_str(), "w", stderr) == nullptr)
                _exit(9);
            open_video_and_audio();
            c.use();
            fflush(stderr);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::string said;
        if (FILE *f = fopen(err.c_str(), "r")) {
            char buf[512];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0)
                said.append(buf, n);
            fclose(f);
        }
        ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? "it waited" : "")
                                       << said;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}
