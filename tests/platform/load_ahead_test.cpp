// Start-up's files loaded side by side ahead of their use: the frames come
// out as the image library's own conversion makes them, a load takes only
// what was loaded for it, failures read as they do without loading ahead,
// and the first broken sheet in load order is still the one reported.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "engine/file_read.h"
#include "platform/load_ahead.h"
#include "platform/sdl_joystick.h"
#include "platform/sdl_surfaces.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "support/sdl_test.h"
#include "support/test_dirs.h"
#include "ui/sheets.h"

namespace {

// The frames as the image library's conversion to the display's format and
// a blit of each frame's rectangle make them, each pixel then made a
// scale x scale square.
std::vector<SDL_Surface *> library_frames(const std::string &path, int cols, int rows, int scale)
{
    // An unreadable picture gives an empty list, which compare_frames then reports as a frame
    // count mismatch. Otherwise the caller owns the surfaces and releases them with free_all.
    std::vector<SDL_Surface *> out;
    SDL_Surface *loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return out;
    // The conversion needs a video mode to be set already; the fixture's SetUp does that.
    SDL_Surface *sheet = SDL_DisplayFormatAlpha(loaded);
    SDL_FreeSurface(loaded);
    // Without this the blit below would blend the sheet over the new surface and leave that
    // surface's own alpha in place. With blending off, all four channels are copied as they are.
    SDL_SetAlpha(sheet, 0, 0);
    // Integer division, so pixels left over at the right and bottom edges belong to no frame: a
    // width of 10 in 3 columns gives frames 3 wide and drops one pixel column.
    const int fw = sheet->w / cols, fh = sheet->h / rows;
    for (int row = 0; row < rows; row++) {
        for (int col = 0; col < cols; col++) {
            SDL_Surface *frame = sdl_new_surface(fw, fh);
            SDL_Rect src = {(Sint16)(col * fw), (Sint16)(row * fh), (Uint16)fw, (Uint16)fh};
            SDL_Rect dst = {0, 0, 0, 0};
            SDL_BlitSurface(sheet, &src, frame, &dst);
            SDL_Surface *big = sdl_new_surface(fw * scale, fh * scale);
            // Each target pixel reads the source pixel at its position divided by the scale: at
            // scale 2, x = 4 and x = 5 both read source x = 2.
            for (int y = 0; y < big->h; y++)
                for (int x = 0; x < big->w; x++)
                    ((Uint32 *)((Uint8 *)big->pixels + y * big->pitch))[x] =
                        ((const Uint32 *)((const Uint8 *)frame->pixels + (y / scale) * frame->pitch))[x / scale];
            SDL_FreeSurface(frame);
            out.push_back(big);
        }
    }
    SDL_FreeSurface(sheet);
    return out;
}

// "" when the sprite's frames hold the same pixels as the library's, else
// where they first differ.
std::string compare_frames(const sdl_sprite *sprite, const std::vector<SDL_Surface *> &expected)
{
    // Checked first because the loop indexes both lists by the same i.
    if ((int)expected.size() != sprite->frames_num)
        return "frame count " + std::to_string(sprite->frames_num) + " != " + std::to_string(expected.size());
    for (int i = 0; i < sprite->frames_num; i++) {
        const SDL_Surface *a = sprite->frames[i], *b = expected[i];
        // The row comparison below takes w * 4 bytes, so both the sizes and the pixel width have
        // to be settled before it.
        if (a->w != b->w || a->h != b->h || a->format->BytesPerPixel != 4)
            return "frame " + std::to_string(i) + " has another size";
        // Compared row by row over the visible width, since the two surfaces may have different
        // pitches and the padding bytes carry no meaning.
        for (int y = 0; y < a->h; y++)
            if (memcmp((const Uint8 *)a->pixels + y * a->pitch, (const Uint8 *)b->pixels + y * b->pitch,
                       (size_t)a->w * 4) != 0)
                return "frame " + std::to_string(i) + " differs in row " + std::to_string(y);
    }
    return "";
}

// Clears the list as well, so no freed pointer stays in it.
void free_all(std::vector<SDL_Surface *> &frames)
{
    for (SDL_Surface *f : frames)
        SDL_FreeSurface(f);
    frames.clear();
}

// A w x h picture saved as a BMP of the given depth (8: a palette, 24: no
// alpha, 32: with alpha), each pixel a colour of its own position.
void write_bmp(const scoped_data_dir &dir, const std::string &name, int w, int h, int depth)
{
    // The masks place the channels within the pixel value. The 8-bit surface has none, as its
    // colours come from the palette set below.
    SDL_Surface *s = depth == 8 ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0)
                     : depth == 24
                         ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0)
                         : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    ASSERT_NE(s, nullptr);
    if (depth == 8) {
        SDL_Color colours[256];
        // The blue value wraps at 256: entry 37 gives 259, stored as 3.
        for (int i = 0; i < 256; i++)
            colours[i] = {(Uint8)i, (Uint8)(255 - i), (Uint8)(i * 7), 0};
        SDL_SetColors(s, colours, 0, 256);
    }
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            Uint8 *p = (Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
            // On the palette surface SDL_MapRGBA gives the index of the nearest palette entry, so
            // the same formula serves all three depths. Products wrap at 256 too: x = 29 gives a
            // red of 261, stored as 5.
            const Uint32 v = SDL_MapRGBA(s->format, (Uint8)(x * 9), (Uint8)(y * 13), (Uint8)(x ^ y), (Uint8)(x * y));
            // Copies just the pixel's own bytes; writing a whole Uint32 would spill over the
            // neighbours at 8 and 24 bits, and past the end of the last row.
            memcpy(p, &v, s->format->BytesPerPixel);
        }
    }
    ASSERT_EQ(SDL_SaveBMP(s, dir.data_path(name).c_str()), 0);
    SDL_FreeSurface(s);
}

// Queues the loads and runs them to the end before returning, so a following sdl_sprite_load finds
// them finished.
void run_ahead(const std::vector<sdl_sprite_wanted> &wanted)
{
    side_jobs jobs;
    sdl_sprites_load_ahead(wanted.data(), (int)wanted.size(), jobs);
    side_jobs_run(jobs);
}

// Pictures held from a load ahead and the pixel scale outlive a single test, so TearDown puts both
// back and no test sees what an earlier one left.
class LoadAhead : public testing::Test {
protected:
    void SetUp() override { test_open_video(64, 48); }
    void TearDown() override
    {
        sdl_sprites_drop_ahead();
        sdl_set_pixel_scale(1);
    }
    scoped_data_dir dir;
};

}  // namespace

TEST_F(LoadAhead, FramesAreTheLibrarysConversionForEveryShippedSheet)
{
    dir.copy_shipped("gfx");
    std::vector<sdl_sprite_wanted> wanted;
    // The sheets the game itself lists, with the same grids, so a sheet added to that table is
    // covered without a change here.
    for (const display_sheet &sheet : display_sheets)
        wanted.push_back({sheet.file, sheet.cols, sheet.rows});
    for (sdl_sprite_wanted more : {sdl_sprite_wanted{"gfx/RocksFont.png", 16, 20}, {"gfx/logo.png", 1, 1},
                                   {"gfx/curtain.jpg", 4, 1}, {"gfx/gbg.jpg", 1, 1}})
        wanted.push_back(more);
    for (int scale : {1, 2}) {
        // Set before loading ahead: frames made for one pixel scale are not used at another.
        sdl_set_pixel_scale(scale);
        // Half of them loaded ahead, the others by themselves.
        std::vector<sdl_sprite_wanted> ahead;
        // Even positions go ahead: of five sheets 0, 2 and 4 do, while 1 and 3 are read when asked
        // for.
        for (size_t i = 0; i < wanted.size(); i += 2)
            ahead.push_back(wanted[i]);
        run_ahead(ahead);
        for (const sdl_sprite_wanted &w : wanted) {
            sdl_sprite *sprite = sdl_sprite_load(w.name, w.cols, w.rows);
            // The image library gets the full path, while sdl_sprite_load takes the name relative
            // to the data folder.
            std::vector<SDL_Surface *> expected = library_frames(dir.data_path(w.name), w.cols, w.rows, scale);
            EXPECT_EQ(compare_frames(sprite, expected), "") << w.name << " at " << scale << "x";
            free_all(expected);
            sdl_sprite_free(sprite);
        }
    }
}

TEST_F(LoadAhead, FramesAreTheLibrarysConversionForEveryDepth)
{
    // A palette, no alpha and alpha: the last two are cut straight from the
    // picture, the first goes through the library's conversion.
    for (int depth : {8, 24, 32}) {
        const std::string name = "gfx/depth" + std::to_string(depth) + ".bmp";
        // A 30 x 14 picture in a 3 x 2 grid divides evenly into six frames of 10 x 7.
        write_bmp(dir, name, 30, 14, depth);
        // The plain load comes first, while nothing is held for this name, so it has to read the
        // file itself.
        for (bool ahead : {false, true}) {
            if (ahead)
                run_ahead({{name.c_str(), 3, 2}});
            sdl_sprite *sprite = sdl_sprite_load(name.c_str(), 3, 2);
            std::vector<SDL_Surface *> expected = library_frames(dir.data_path(name), 3, 2, 1);
            EXPECT_EQ(compare_frames(sprite, expected), "") << name << (ahead ? " loaded ahead" : "");
            free_all(expected);
            sdl_sprite_free(sprite);
        }
    }
}

TEST_F(LoadAhead, OpaqueCopiesMadeAheadAreThoseMadeAfterwards)
{
    dir.copy_shipped("gfx");
    for (const display_sheet &sheet : display_sheets) {
        // Loaded before run_ahead, or this load would take the result meant for the other sprite.
        sdl_sprite *plain = sdl_sprite_load(sheet.file, sheet.cols, sheet.rows);
        const int opaque = sdl_sprite_set_opaque_copy(plain, 1);
        // The fourth value asks for the opaque copies to be made as part of the load ahead.
        run_ahead({{sheet.file, sheet.cols, sheet.rows, true}});
        sdl_sprite *ahead = sdl_sprite_load(sheet.file, sheet.cols, sheet.rows);
        // Asked again, the copies made ahead are kept and counted alike.
        EXPECT_EQ(sdl_sprite_set_opaque_copy(ahead, 1), opaque) << sheet.file;
        for (int i = 0; i < plain->frames_num; i++) {
            const SDL_Surface *a = sdl_sprite_frame_surface(plain, i), *b = sdl_sprite_frame_surface(ahead, i);
            // A frame's surface is either the frame itself or a separate opaque copy; both ways of
            // loading must choose the same for each frame.
            ASSERT_EQ(a == plain->frames[i], b == ahead->frames[i]) << sheet.file << " frame " << i;
            ASSERT_EQ(a->format->BytesPerPixel, b->format->BytesPerPixel);
            // Equal sizes are required before any row is read, and the loop stops at the first row
            // that differs.
            bool same = a->w == b->w && a->h == b->h;
            for (int y = 0; same && y < a->h; y++)
                same = memcmp((const Uint8 *)a->pixels + y * a->pitch, (const Uint8 *)b->pixels + y * b->pitch,
                              (size_t)a->w * a->format->BytesPerPixel) == 0;
            EXPECT_TRUE(same) << sheet.file << " frame " << i;
        }
        sdl_sprite_free(plain);
        sdl_sprite_free(ahead);
    }
}

TEST_F(LoadAhead, ALoadTakesOnlyWhatWasLoadedForIt)
{
    struct {
        const char *what;
        int cols_ahead, scale_ahead;  // as loaded ahead
        int cols, scale;              // as asked for afterwards
        bool taken;
    } cases[] = {
        {"the same grid and scale", 2, 1, 2, 1, true},
        {"another grid", 2, 1, 1, 1, false},
        {"another pixel scale", 2, 1, 2, 2, false},
    };
    for (const auto &c : cases) {
        // Written anew for each case, because the case before removed it from the disk.
        write_bmp(dir, "gfx/two.bmp", 8, 4, 32);
        sdl_set_pixel_scale(c.scale_ahead);
        run_ahead({{"gfx/two.bmp", c.cols_ahead, 1}});
        // Gone from the disk: only what was loaded ahead can still be had.
        std::remove(dir.data_path("gfx/two.bmp").c_str());
        sdl_set_pixel_scale(c.scale);
        if (c.taken) {
            sdl_sprite *sprite = sdl_sprite_load("gfx/two.bmp", c.cols, 1);
            EXPECT_EQ(sprite->frames_num, c.cols) << c.what;
            // For the taken case the 8 pixel wide picture in 2 columns at scale 1 gives a width of
            // 4.
            EXPECT_EQ(sdl_sprite_width(sprite), 8 / c.cols * c.scale) << c.what;
            sdl_sprite_free(sprite);
            // Taken once: a second load reads the file again.
            EXPECT_EXIT(sdl_sprite_load("gfx/two.bmp", c.cols, 1), testing::ExitedWithCode(1), "No such image")
                << c.what;
        } else {
            EXPECT_EXIT(sdl_sprite_load("gfx/two.bmp", c.cols, 1), testing::ExitedWithCode(1), "No such image")
                << c.what;
        }
        // EXPECT_EXIT runs its load in a child process, so a result refused there is still held in
        // this one and has to be dropped before the next case.
        sdl_sprites_drop_ahead();
    }
}

using LoadAheadDeathTest = LoadAhead;

TEST_F(LoadAheadDeathTest, FailuresReadAsWithoutLoadingAhead)
{
    // The patterns are anchored at both ends, so the loading ahead may print nothing of its own.
    // The FIFO matters because a plain open of one for reading would wait for a writer; the last
    // case fails because 4 pixels in 8 columns leave frames of width 0.
    struct {
        const char *what;
        void (*make)(const scoped_data_dir &);
        int cols;
        std::string message;
    } cases[] = {
        {"missing", [](const scoped_data_dir &) {}, 1,
         "^No such image data/gfx/x.png\ndata/gfx/x.png: No such file or directory\n$"},
        {"not a picture", [](const scoped_data_dir &d) { d.write("gfx/x.png", "no picture here"); }, 1,
         "^No such image data/gfx/x.png\ndata/gfx/x.png: Unsupported image format\n$"},
        {"a folder", [](const scoped_data_dir &d) { d.write("gfx/x.png/inside", "x"); }, 1,
         "^No such image data/gfx/x.png\ndata/gfx/x.png: Is a directory\n$"},
        {"a FIFO", [](const scoped_data_dir &d) { ASSERT_EQ(mkfifo(d.data_path("gfx/x.png").c_str(), 0600), 0); },
         1, std::string("^No such image data/gfx/x.png\ndata/gfx/x.png: ") + file_read_why(FILE_READ_NOT_REGULAR) +
                "\n$"},
        {"a grid finer than the picture", [](const scoped_data_dir &d) { write_bmp(d, "gfx/x.png", 4, 4, 24); }, 8,
         "^No such image data/gfx/x.png\ndata/gfx/x.png: a picture of 4 x 4 pixels cannot be cut into 8 x 1 "
         "frames\n$"},
    };
    for (const auto &c : cases) {
        // A new folder for each case, since they all use the name gfx/x.png for different kinds of
        // entry.
        scoped_data_dir here;
        c.make(here);
        EXPECT_EXIT(sdl_sprite_load("gfx/x.png", c.cols, 1), testing::ExitedWithCode(1), c.message) << c.what;
        EXPECT_EXIT(
            {
                run_ahead({{"gfx/x.png", c.cols, 1}});
                sdl_sprite_load("gfx/x.png", c.cols, 1);
            },
            testing::ExitedWithCode(1), c.message)
            << c.what << ", loaded ahead";
    }
}

TEST_F(LoadAheadDeathTest, TheFirstBrokenSheetInLoadOrderIsReported)
{
    // Loaded ahead largest first, reported in the sheets' own order.
    struct {
        // In both cases the file listed second is the one reported, so a pass cannot come from the
        // order of this list.
        std::vector<const char *> broken;
        const char *reported;
    } cases[] = {
        {{"gfx/monster_doubleleggy.png", "gfx/boulder.png"}, "No such image data/gfx/boulder.png\n"},
        {{"gfx/bomb_lying.png", "gfx/mower.png"}, "No such image data/gfx/mower.png\n"},
    };
    for (const auto &c : cases) {
        scoped_data_dir here;
        here.copy_shipped("gfx");
        for (const char *file : c.broken)
            here.write(file, "broken");
        // The whole table is loaded ahead, so both broken files have already failed by the time
        // the titles are loaded and the message is chosen.
        std::vector<sdl_sprite_wanted> wanted;
        for (const display_sheet &sheet : display_sheets)
            wanted.push_back({sheet.file, sheet.cols, sheet.rows});
        EXPECT_EXIT(
            {
                run_ahead(wanted);
                display_load_titles();
            },
            testing::ExitedWithCode(1), c.reported)
            << c.reported;
    }
}

TEST_F(LoadAhead, EffectsLoadedAheadAreTheOnesPlayed)
{
    // The mixer is opened first because SDL_mixer converts an effect to the open device's format
    // when loading it.
    ASSERT_EQ(sound_open_audio(), 0);
    dir.copy_shipped("sounds");
    side_jobs jobs;
    sounds_load_ahead(jobs);
    side_jobs_run(jobs);
    // Gone from the disk after the load ahead: the step sound still plays.
    std::remove(dir.data_path("sounds/playermove.wav").c_str());
    load_sounds();
    // Silences every channel, so that channel 3 can be busy only through the play_sound that
    // follows.
    Mix_HaltChannel(-1);
    play_sound(5, 3);
    EXPECT_EQ(Mix_Playing(3), 1);
    // Held once: the next load reads the folder as it is now.
    load_sounds();
    // Needed again: the step sound from the first half could still be playing and would hide that
    // the effect is now missing.
    Mix_HaltChannel(-1);
    play_sound(5, 3);
    EXPECT_EQ(Mix_Playing(3), 0);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
}

TEST(SideJobs, EveryJobRunsOnceAndMeanwhileOnTheCallersThread)
{
    // 0 checks that the meanwhile function is called even with no jobs; 200 gives a long queue to
    // share out.
    for (int n : {0, 1, 3, 200}) {
        // Atomic because jobs may run on several threads at once; a job run twice would show as 2.
        std::vector<std::atomic<int>> runs(n);
        side_jobs jobs;
        // The index is captured by value, as the loop variable has moved on and ended before the
        // jobs run.
        for (int i = 0; i < n; i++)
            jobs.push_back([&runs, i]() { runs[i]++; });
        // Starts as the id of no thread, so the comparison below fails if the function is never
        // called.
        std::thread::id meanwhile_on;
        int meanwhile_runs = 0;
        side_jobs_run(jobs, [&]() {
            meanwhile_on = std::this_thread::get_id();
            meanwhile_runs++;
        });
        // The caller's list is left empty, so it can be filled again without repeating old jobs.
        EXPECT_TRUE(jobs.empty()) << n;
        EXPECT_EQ(meanwhile_runs, 1) << n;
        EXPECT_EQ(meanwhile_on, std::this_thread::get_id()) << n;
        for (int i = 0; i < n; i++)
            EXPECT_EQ(runs[i].load(), 1) << "job " << i << " of " << n;
    }
}

TEST_F(LoadAhead, PadsStartedAheadAreStartedAndQuitOnce)
{
    sdl_joystick_start_ahead();
    ASSERT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    // The first scan uses the start; every scan after it starts anew; each
    // close leaves the subsystem down.
    for (int scan = 0; scan < 3; scan++) {
        // Zero is accepted because the machine running the test may have no pads; only a negative
        // result fails.
        EXPECT_GE(sdl_joystick_open_all(4), 0);
        EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << scan;
        sdl_joystick_close_all();
        // Checked after each close, so a start made ahead and then started again without a
        // matching quit would show here where SDL counts its starts.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << scan;
    }
}
