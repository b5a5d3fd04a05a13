// The still part of each player's view; see view_cache.h.
#include "ui/view_cache.h"

#include <cstddef>
#include <vector>

#include "platform/sdl_frame.h"
#include "ui/sheets.h"

void cell_look_clear(cell_look &look)
{
    look.n = 0;
    look.still = 0;
    look.animated = false;
}

void cell_look_add(cell_look &look, sdl_sprite *sheet, int frame, bool animates)
{
    if (look.n >= CELL_LAYERS_MAX)
        return;
    look.layers[look.n++] = {sheet, frame};
    look.animated = look.animated || animates;
    if (!look.animated)
        look.still = look.n;
}

namespace {

// What a slot holds: a level cell and its still layers.
struct slot {
    int cx = -1, cy = -1;
    int n = 0;
    cell_layer layers[CELL_LAYERS_MAX];
};

struct ring {
    sdl_canvas *canvas = nullptr;
    int cols = 0, rows = 0, tw = 0, th = 0;
    int sheets = -1, screen = -1;
    std::vector<slot> slots;
};

ring rings[4];

// Every sheet a cell can show.
sdl_sprite **const cell_sheets[] = {
    &title_free, &title_boulder, &title_player1, &title_player2, &title_player3, &title_player4,
    &title_explosion, &title_door, &title_curtain, &title_monsterdoubleleggy, &title_wall, &title_floor,
    &title_blue_explosion, &title_diamonds, &title_barrier, &title_grass, &title_generator, &title_mower,
    &title_bomb, &title_bomber_items, &title_flash_player_hair, &title_bomb_lying,
};

int sheets_checked = -1;
bool sheets_tile_sized = false;

bool all_tile_sized(int tw, int th)
{
    if (sheets_checked == display_sheets_generation())
        return sheets_tile_sized;
    sheets_checked = display_sheets_generation();
    sheets_tile_sized = true;
    for (sdl_sprite **sheet : cell_sheets)
        if (*sheet == nullptr || sdl_sprite_width(*sheet) != tw || sdl_sprite_height(*sheet) != th)
            sheets_tile_sized = false;
    return sheets_tile_sized;
}

int positive_mod(int a, int n) { return ((a % n) + n) % n; }

bool same(const slot &s, int cx, int cy, const cell_look &look)
{
    if (s.cx != cx || s.cy != cy || s.n != look.still)
        return false;
    for (int k = 0; k < s.n; k++)
        if (s.layers[k].sheet != look.layers[k].sheet || s.layers[k].frame != look.layers[k].frame)
            return false;
    return true;
}

}  // namespace

int view_cache_fit(int v, int w, int h, int tw, int th)
{
    if (v < 0 || v >= 4 || w <= 0 || h <= 0 || tw <= 0 || th <= 0 || sdl_main_display == nullptr ||
        !all_tile_sized(tw, th))
        return 0;
    ring &r = rings[v];
    // Any w pixels of level lie in at most this many columns.
    int cols = (w + tw - 1) / tw + 1, rows = (h + th - 1) / th + 1;
    if (r.canvas != nullptr && r.cols == cols && r.rows == rows && r.tw == tw && r.th == th &&
        r.sheets == display_sheets_generation() && r.screen == sdl_display_generation())
        return 1;
    sdl_canvas_free(r.canvas);
    r.canvas = sdl_canvas_new(cols * tw, rows * th);
    r.cols = cols;
    r.rows = rows;
    r.tw = tw;
    r.th = th;
    r.sheets = display_sheets_generation();
    r.screen = sdl_display_generation();
    r.slots.assign((std::size_t)cols * rows, slot());
    return 1;
}

void view_cache_cell(int v, int cx, int cy, const cell_look &look, int sx, int sy)
{
    ring &r = rings[v];
    int col = positive_mod(cx, r.cols), row = positive_mod(cy, r.rows);
    slot &s = r.slots[(std::size_t)row * r.cols + col];
    if (same(s, cx, cy, look))
        return;
    s.cx = cx;
    s.cy = cy;
    s.n = look.still;
    int px = col * r.tw, py = row * r.th;
    sdl_canvas_clear(r.canvas, px, py, r.tw, r.th);
    for (int k = 0; k < look.still; k++) {
        s.layers[k] = look.layers[k];
        sdl_canvas_draw(r.canvas, look.layers[k].sheet, px, py, look.layers[k].frame);
    }
    sdl_frame_mark(sx, sy, r.tw, r.th);
}

void view_cache_show(int v, int lx, int ly, int x, int y, int w, int h)
{
    const ring &r = rings[v];
    const int rw = r.cols * r.tw, rh = r.rows * r.th;
    for (int dy = 0; dy < h;) {
        int cy = positive_mod(ly + dy, rh);
        int ph = rh - cy < h - dy ? rh - cy : h - dy;
        for (int dx = 0; dx < w;) {
            int cx = positive_mod(lx + dx, rw);
            int pw = rw - cx < w - dx ? rw - cx : w - dx;
            sdl_canvas_show(r.canvas, cx, cy, pw, ph, x + dx, y + dy);
            dx += pw;
        }
        dy += ph;
    }
}

void view_cache_drop()
{
    for (ring &r : rings) {
        sdl_canvas_free(r.canvas);
        r = ring();
    }
}
