// The level editor on a full 512 x 512 level in a 1920 x 1080 window (dummy
// video driver): one mouse step of a paint stroke and one step of scrolling,
// each with the redraw of the whole window it causes, at every zoom step.
// Both must stay within one frame at 60 frames a second (16 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "check_worker.h"
#include "editor_app.h"
#include "engine/level_format/level_chars.h"
#include "level_doc.h"

namespace {

check_worker no_worker;
editor_app *app = nullptr;

// A busy 512 x 512 map: every element, scattered by a fixed pattern.
level_doc big_level()
{
    std::string text = "leveldesigner=Bench\ndiamonds 50\nlevel 1\n";
    unsigned seed = 12345;
    for (int y = 0; y < 512; y++) {
        std::string row;
        for (int x = 0; x < 512; x++) {
            seed = seed * 1103515245u + 12345u;
            bool ring = x == 0 || y == 0 || x == 511 || y == 511;
            row += ring ? '#' : (seed >> 16) % 3 ? '.' : level_chars[(seed >> 20) % LEVEL_CHARS_NUM].c;
        }
        text += row + "\n";
    }
    return level_doc::parse(text);
}

void setup(int zoom)
{
    if (app == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        app = new editor_app(no_worker);
        app->open_window(1920, 1080);
    }
    app->load_doc(big_level(), "");
    app->view().zoom = zoom;
    app->layout();
    app->view().centre_on(256, 256, 512, 512);
    app->draw();
}

void BM_editor_paint_stroke(benchmark::State &state)
{
    setup((int)state.range(0));
    edit_model &m = app->model();
    int x = 100, y = 100, i = 0;
    m.stroke_begin(x, y, 'O');
    for (auto _ : state) {
        // One mouse step: a few cells of line, then the window redrawn.
        i++;
        x = 100 + (i * 3) % 300;
        y = 100 + (i * 2) % 300;
        m.stroke_to(x, y);
        app->draw();
    }
    m.stroke_end();
}

void BM_editor_scroll(benchmark::State &state)
{
    setup((int)state.range(0));
    int i = 0;
    for (auto _ : state) {
        i++;
        double d = (i / 40) % 2 ? -24 : 24;  // back and forth across the map
        app->view().scroll_by(d, d * 0.5, 512, 512);
        app->draw();
    }
}

} // namespace

BENCHMARK(BM_editor_paint_stroke)->ArgName("zoom")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_editor_scroll)->ArgName("zoom")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
