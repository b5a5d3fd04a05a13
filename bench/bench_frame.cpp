// One displayed frame (display_update) mid-level on the stress level, at
// 640 x 480 and 1920 x 1080 with 1, 2 and 4 players, and its floor: as many
// opaque tile-sized blits onto the same screen as the frame made.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <map>
#include <utility>

#include "bench_world.h"
#include "engine/game.h"
#include "engine/objects.h"
#include "engine/settings.h"
#include "platform/sdl_video.h"
#include "ui/screen.h"
#include "ui/sheets.h"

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

// An opaque tile of tw x th in the screen's own format, for the floors.
SDL_Surface *bench_opaque_tile(int tw, int th)
{
    SDL_Surface *raw = SDL_CreateRGBSurface(SDL_SWSURFACE, tw, th, 32, 0xff0000, 0xff00, 0xff, 0);
    SDL_FillRect(raw, nullptr, SDL_MapRGB(raw->format, 90, 60, 30));
    SDL_Surface *tile = SDL_DisplayFormat(raw);
    SDL_FreeSurface(raw);
    return tile;
}

// The blits one call of draw makes (the smooth frame's floor counts them too).
long bench_count_blits(void (*draw)())
{
    blits_counting = true;
    blits_counted = 0;
    draw();
    blits_counting = false;
    return blits_counted;
}

namespace {

// Blits per frame, by (width, players), measured by BM_frame.
std::map<std::pair<int, int>, long> frame_blits;

void use_screen(int w, int h)
{
    if (sdl_main_display != nullptr && getScreenWidth() == w && getScreenHeight() == h)
        return;
    setScreenWidth(w);
    setScreenHeight(h);
    setFullscreen(0);
    sdl_init();
}

bool stress_loaded = false;

void ensure_level()
{
    if (!stress_loaded) {
        bench_load_stress(BOMBERDASH, 4);
        stress_loaded = true;
    }
}

long count_frame_blits(int players)
{
    blits_counting = true;
    blits_counted = 0;
    display_update(players, 100);
    blits_counting = false;
    return blits_counted;
}

void BM_frame(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1), players = (int)state.range(2);
    use_screen(w, h);
    ensure_level();
    game_players_num = players;
    long blits = count_frame_blits(players);
    frame_blits[{w, players}] = blits;
    int frame = 100;
    for (auto _ : state) {
        display_update(players, frame);
        // Past the curtain and the freeze; animations go round.
        frame = frame == 199 ? 100 : frame + 1;
    }
    state.counters["blits"] = (double)blits;
}

void BM_frame_floor(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1), players = (int)state.range(2);
    use_screen(w, h);
    ensure_level();
    long blits = frame_blits.count({w, players}) ? frame_blits[{w, players}] : count_frame_blits(players);
    const int tw = get_tile_width(), th = get_tile_height();
    SDL_Surface *tile = bench_opaque_tile(tw, th);
    sdl_unclip();
    const int cols = w / tw + 1, rows = h / th + 1;
    for (auto _ : state) {
        for (long i = 0; i < blits; i++) {
            SDL_Rect dst = {(Sint16)((i % cols) * tw), (Sint16)(((i / cols) % rows) * th), 0, 0};
            SDL_BlitSurface(tile, nullptr, sdl_main_display, &dst);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(tile);
    state.counters["blits"] = (double)blits;
}

// What every frame pays whatever it draws: clearing the screen and the flip.
void BM_frame_clear_flip(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    use_screen(w, h);
    for (auto _ : state) {
        sdl_clear_screen();
        sdl_flip();
    }
}

void frame_args(benchmark::internal::Benchmark *b)
{
    for (auto size : {std::make_pair(640, 480), std::make_pair(1920, 1080)})
        for (int players : {1, 2, 4})
            b->Args({size.first, size.second, players});
}

}  // namespace

BENCHMARK(BM_frame)->ArgNames({"w", "h", "players"})->Apply(frame_args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_frame_floor)->ArgNames({"w", "h", "players"})->Apply(frame_args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_frame_clear_flip)->ArgNames({"w", "h"})->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
