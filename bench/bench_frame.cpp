// One displayed frame (display_update) of the stress level in motion, at
// 640 x 480 and 1920 x 1080 with 1, 2 and 4 players, at 1x and 2x, with the
// views standing still (the frame pushes only what changed), scrolling (the
// whole screen is pushed) and with one view scrolling (that view pushed
// whole, what changed in the others), and its floor, measured in the same
// run: the clear, one opaque tile blit per cell the views show and the flip
// of the same screen. Ticks run between the frames, untimed.
#include "bench_frame.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_world.h"
#include "app/game_world.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/settings.h"
#include "platform/sdl_frame.h"
#include "platform/sdl_video.h"
#include "ui/playfield.h"
#include "ui/screen.h"
#include "ui/sheets.h"
#include "ui/text.h"
#include "ui/view_cache.h"
#include "engine/world.h"

void bench_use_screen(int w, int h, int scale)
{
    if (sdl_main_display == nullptr || getScreenWidth() != w || getScreenHeight() != h) {
        setScreenWidth(w);
        setScreenHeight(h);
        setFullscreen(0);
        sdl_init();
    }
    if (sdl_pixel_scale() != scale || title_free == nullptr) {
        sdl_set_pixel_scale(scale);
        display_load_titles();
        text_font_unload();
    }
}

namespace {

// The stress level with four corridors, 480 cells long, walled in, one
// entry at the west end of each.
void write_corridor_level()
{
    static bool written = false;
    if (written)
        return;
    written = true;
    std::string text = bench_stress_level();
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    const int header = 3;  // designer, diamonds, level
    for (size_t i = header; i < lines.size(); i++)
        for (char &c : lines[i])
            if (c == 'E')
                c = '=';
    for (int p = 0; p < 4; p++) {
        int y = header + 40 + 24 * p;
        for (int x = 10; x < 500; x++) {
            lines[y - 1][x] = '=';
            lines[y][x] = (x == 10 || x == 499) ? '=' : ' ';
            lines[y + 1][x] = '=';
        }
        lines[y][12] = 'E';
    }
    std::filesystem::path dir = std::filesystem::path(bench_data_dir()) / "data/levels/corridors";
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / "level1.lev");
    for (const std::string &line : lines)
        out << line << "\n";
}

void load(bench_motion &m)
{
    if (m.walking) {
        write_corridor_level();
        bench_load_pack("corridors", m.mode, 4);
    } else {
        bench_load_stress(m.mode, 4);
    }
    // The views glide from where the level starts them to their players;
    // on a big screen that takes longer than the freeze.
    for (int i = 0; i < 1000; i++)
        game_tick_frame_glide(game_world, i % 2 == 0);
}

int step(const bench_motion &m)
{
    tick_input in = {};
    if (m.walking)
        for (int p = 0; p < m.walkers && p < 4; p++)
            in.players[p].dir = 2;  // right
    return game_tick_step(game_world, in);
}

}  // namespace

void bench_motion_tick(bench_motion &m)
{
    if (m.ticks++ % 400 == 0)
        load(m);
    if (game_tick_begin(game_world) != 0 || step(m) != TICK_GO_ON) {
        load(m);
        game_tick_begin(game_world);
        step(m);
    }
}

void bench_motion_next(benchmark::State &state, bench_motion &m)
{
    state.PauseTiming();
    if (m.half == 1) {
        game_tick_frame_done(game_world);
        game_tick_frame_glide(game_world, 0);
        m.half = 2;
    } else {
        if (m.half == 2)
            game_tick_frame_done(game_world);
        bench_motion_tick(m);
        game_tick_frame_glide(game_world, 1);
        m.half = 1;
    }
    state.ResumeTiming();
}

// The game's blits pass here first (linked with --wrap=SDL_UpperBlit).
static bool blits_counting = false;
static long blits_counted = 0;

extern "C" int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);
extern "C" int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect)
{
    if (blits_counting)
        blits_counted++;
    return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}

long bench_count_blits(void (*draw)())
{
    blits_counting = true;
    blits_counted = 0;
    draw();
    blits_counting = false;
    return blits_counted;
}

long bench_floor_cells(int players, int w, int h)
{
    const int tw = get_tile_width(), th = get_tile_height();
    long cells = 0;
    for (int p = 0; p < players; p++) {
        int x, y, vw, vh;
        if (display_view_rect(players, p, w, h, &x, &y, &vw, &vh))
            cells += (long)((vw + tw - 1) / tw + 1) * ((vh + th - 1) / th + 1);
    }
    return cells;
}

bench_floor::bench_floor(int players, int w, int h) : cells(bench_floor_cells(players, w, h))
{
    tw = get_tile_width();
    th = get_tile_height();
    const SDL_PixelFormat *f = sdl_main_display->format;
    SDL_Surface *raw = SDL_CreateRGBSurface(SDL_SWSURFACE, tw, th, 32, 0xff0000, 0xff00, 0xff, 0);
    SDL_FillRect(raw, nullptr, SDL_MapRGB(raw->format, 90, 60, 30));
    tile = SDL_DisplayFormat(raw);
    SDL_FreeSurface(raw);
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    cols = w / tw + 1;
    rows = h / th + 1;
}

bench_floor::~bench_floor()
{
    SDL_FreeSurface(tile);
    SDL_FreeSurface(screen);
}

void bench_floor::frame()
{
    SDL_FillRect(screen, nullptr, 0);
    for (long i = 0; i < cells; i++) {
        SDL_Rect dst = {(Sint16)((i % cols) * tw), (Sint16)(((i / cols) % rows) * th), 0, 0};
        SDL_BlitSurface(tile, nullptr, screen, &dst);
    }
    // The window gets the game's screen again, at the cost of any full flip.
    SDL_Flip(sdl_main_display);
}

double bench_ms_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void bench_floor_run(benchmark::State &state, int players, int w, int h)
{
    bench_floor floor(players, w, h);
    for (auto _ : state)
        floor.frame();
    state.counters["cells"] = (double)floor.cells;
}

namespace {

// Each frame is followed by a frame of its floor, timed apart: both see the
// same machine at the same moment.
void BM_frame(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1), players = (int)state.range(2);
    bench_use_screen(w, h, (int)state.range(3));
    bench_motion m = {BOMBERDASH, state.range(4) != 0};
    // A fifth argument of 2: only the first player walks, its view alone scrolling.
    m.walkers = state.range(4) == 2 ? 1 : 4;
    game_world.players_num = players;
    bench_floor floor(players, w, h);
    // Cases with a sixth argument of 0 draw every cell from scratch.
    display_set_view_cache(state.range(5) != 0);
    long frames = 0, partial = 0;
    double floor_ms = 0, draw_ms = 0;
    for (auto _ : state) {
        bench_motion_next(state, m);
        auto t0 = std::chrono::steady_clock::now();
        display_draw(players, game_world.frame);
        draw_ms += bench_ms_since(t0);
        partial += sdl_frame_pending(nullptr, 0) >= 0;
        sdl_flip();
        state.SetIterationTime(bench_ms_since(t0) / 1e3);
        t0 = std::chrono::steady_clock::now();
        floor.frame();
        floor_ms += bench_ms_since(t0);
        frames++;
    }
    display_set_view_cache(1);
    state.counters["floor_ms"] = frames > 0 ? floor_ms / frames : 0;
    // The drawing alone, without the flip.
    state.counters["draw_ms"] = frames > 0 ? draw_ms / frames : 0;
    // The cell pictures kept at the end.
    state.counters["pictures"] = view_cache_pictures();
    state.counters["partial_pushes"] = frames > 0 ? (double)partial / frames : 0;
    state.counters["cells"] = (double)bench_floor_cells(players, w, h);
    static int counted_players;
    counted_players = players;
    state.counters["blits"] = (double)bench_count_blits([] { display_draw(counted_players, game_world.frame); });
}

void BM_frame_floor(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1), players = (int)state.range(2);
    bench_use_screen(w, h, (int)state.range(3));
    bench_floor_run(state, players, w, h);
}

// What every full frame pays whatever it draws: clearing the screen and the flip.
void BM_frame_clear_flip(benchmark::State &state)
{
    bench_use_screen((int)state.range(0), (int)state.range(1), 1);
    for (auto _ : state) {
        sdl_clear_screen();
        sdl_flip();
    }
}

void frame_args(benchmark::internal::Benchmark *b)
{
    for (auto size : {std::make_pair(640, 480), std::make_pair(1920, 1080)})
        for (int players : {1, 2, 4})
            b->Args({size.first, size.second, players, 1, 0, 1});
    for (int scale : {1, 2})
        for (int scroll : {0, 1})
            if (scale != 1 || scroll != 0)
                b->Args({1920, 1080, 4, scale, scroll, 1});
    b->Args({1920, 1080, 4, 1, 2, 1});
    // The same frames with every cell drawn from scratch, as before the
    // kept pictures.
    for (int scroll : {0, 1})
        b->Args({1920, 1080, 4, 1, scroll, 0});
}

void floor_args(benchmark::internal::Benchmark *b)
{
    for (auto size : {std::make_pair(640, 480), std::make_pair(1920, 1080)})
        for (int players : {1, 2, 4})
            b->Args({size.first, size.second, players, 1});
    b->Args({1920, 1080, 4, 2});
}

}  // namespace

BENCHMARK(BM_frame)
    ->ArgNames({"w", "h", "players", "scale", "scroll", "cache"})
    ->Apply(frame_args)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_frame_floor)->ArgNames({"w", "h", "players", "scale"})->Apply(floor_args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_frame_clear_flip)->ArgNames({"w", "h"})->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
