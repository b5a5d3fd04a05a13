// The map view; see map_view.h.
#include "map_view.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx.h"

namespace {

// Only the fixed steps stand here; the last zoom step has no entry, and place() works it out with
// fit_cell() instead.
const int step_cells[ZOOM_STEPS - 1] = {32, 16, 8};

// Takes the smaller of the two ratios so that both sides fit. An 800 x 600 view with a 100 x 50
// map gives min(8, 12) = 8, while a 300 x 100 map gives 2.67 and keeps the fraction. An empty map
// returns early, which avoids dividing by zero.
double fit_cell(int vw, int vh, int mw, int mh)
{
    if (mw < 1 || mh < 1)
        return 32;
    double c = std::min((double)vw / mw, (double)vh / mh);
    c = std::min(c, 32.0);
    // From four pixels up a cell is drawn as a tile, which wants whole pixels.
    return c >= 4 ? std::floor(c) : c;
}

} // namespace

void map_view::place(int vx, int vy, int vw, int vh, int mw, int mh)
{
    x = vx;
    y = vy;
    // A size of at least 1 keeps the fitted cell above zero, and the other methods divide by it.
    w = std::max(vw, 1);
    h = std::max(vh, 1);
    cell = zoom < ZOOM_STEPS - 1 ? step_cells[zoom] : fit_cell(w, h, mw, mh);
    clamp(mw, mh);
}

void map_view::set_zoom(int z, int px, int py, int mw, int mh)
{
    z = std::max(0, std::min(ZOOM_STEPS - 1, z));
    // The point under the pointer is taken in cells, before place() changes the cell size. With
    // scroll_x 640, a pointer 320 pixels into the view and 32-pixel cells it is 30; at 16 pixels
    // the new scroll is 30 * 16 - 320 = 160.
    double mx = (px - x + scroll_x) / cell, my = (py - y + scroll_y) / cell;
    zoom = z;
    place(x, y, w, h, mw, mh);
    scroll_x = mx * cell - (px - x);
    scroll_y = my * cell - (py - y);
    // Near the map's edge this may pull the point away from the pointer, since the scroll limits
    // take precedence.
    clamp(mw, mh);
}

void map_view::scroll_by(double dx, double dy, int mw, int mh)
{
    scroll_x += dx;
    scroll_y += dy;
    clamp(mw, mh);
}

void map_view::centre_on(int cx, int cy, int mw, int mh)
{
    scroll_x = (cx + 0.5) * cell - w / 2.0;
    scroll_y = (cy + 0.5) * cell - h / 2.0;
    clamp(mw, mh);
}

void map_view::clamp(int mw, int mh)
{
    // A map smaller than the view sits in its middle.
    double pw = mw * cell, ph = mh * cell;
    // A centred map has a negative scroll: 320 map pixels in an 800-pixel view give -240, so cell
    // 0 starts 240 pixels into the view.
    scroll_x = pw <= w ? -(w - pw) / 2 : std::max(0.0, std::min(scroll_x, pw - w));
    scroll_y = ph <= h ? -(h - ph) / 2 : std::max(0.0, std::min(scroll_y, ph - h));
    scroll_x = std::floor(scroll_x);
    scroll_y = std::floor(scroll_y);
}

bool map_view::cell_at(int px, int py, int mw, int mh, int *cx, int *cy) const
{
    if (px < x || py < y || px >= x + w || py >= y + h)
        return false;
    // Rounding down matters left of and above a centred map: a plain cast would turn -0.5 into 0
    // and count the margin as the first cell.
    int ux = (int)std::floor((px - x + scroll_x) / cell), uy = (int)std::floor((py - y + scroll_y) / cell);
    if (ux < 0 || uy < 0 || ux >= mw || uy >= mh)
        return false;
    *cx = ux;
    *cy = uy;
    return true;
}

// Also accepts mw itself, which gives the map's right edge; draw_map() uses that for the grid.
int map_view::screen_x(int cx) const { return x + (int)std::floor(cx * cell - scroll_x); }
int map_view::screen_y(int cy) const { return y + (int)std::floor(cy * cell - scroll_y); }

// Paints from bottom to top: cells, preview, grid, highlights, selection, cursor. A later mark
// covers an earlier one where they meet.
void draw_map(SDL_Surface *screen, const map_view &v, const edit_model &m, editor_gfx &gfx, const map_marks &marks)
{
    const int mw = m.width(), mh = m.height();
    fill_rect(screen, v.x, v.y, v.w, v.h, rgb(screen, 24, 20, 28));
    if (mw < 1 || mh < 1)
        return;
    // The cells are written directly into pixel memory, so the drawn area is cut to both the view
    // and the surface first.
    const int x0 = std::max(v.x, 0), y0 = std::max(v.y, 0);
    const int x1 = std::min(v.x + v.w, screen->w), y1 = std::min(v.y + v.h, screen->h);
    const std::vector<char> &cells = m.doc().cells();
    auto char_at = [&](int cx, int cy) {
        // Preview cells show what the tool would paint.
        return cells[(size_t)cy * mw + cx];
    };

    SDL_LockSurface(screen);
    uint8_t *pixels = (uint8_t *)screen->pixels;
    const int pitch = screen->pitch;
    if (v.cell < 4) {
        // One colour per cell, each screen pixel looking up its cell.
        std::vector<int> col_cell((size_t)(x1 - x0));
        // The column lookup is the same for every row, so it is done once; -1 marks columns beside
        // the map.
        for (int px = x0; px < x1; px++) {
            int cx = (int)std::floor((px - v.x + v.scroll_x) / v.cell);
            col_cell[(size_t)(px - x0)] = cx >= 0 && cx < mw ? cx : -1;
        }
        const uint32_t back = rgb(screen, 24, 20, 28);
        for (int py = y0; py < y1; py++) {
            int cy = (int)std::floor((py - v.y + v.scroll_y) / v.cell);
            uint32_t *row = (uint32_t *)(pixels + (size_t)py * pitch);
            if (cy < 0 || cy >= mh)
                continue;
            const char *crow = &cells[(size_t)cy * mw];
            for (int px = x0; px < x1; px++) {
                int cx = col_cell[(size_t)(px - x0)];
                row[px] = cx < 0 ? back : gfx.colour(editor_gfx::tile_id(crow[cx], cx, cy));
            }
        }
    } else {
        // Nothing is lost in the cast, because cells of four pixels or more are always whole.
        const int s = (int)v.cell;
        int first_cx = std::max(0, (int)std::floor(v.scroll_x / s)), first_cy = std::max(0, (int)std::floor(v.scroll_y / s));
        for (int cy = first_cy; cy < mh; cy++) {
            int sy = v.screen_y(cy);
            if (sy >= y1)
                break;
            for (int cx = first_cx; cx < mw; cx++) {
                int sx = v.screen_x(cx);
                if (sx >= x1)
                    break;
                const uint32_t *t = gfx.tile(editor_gfx::tile_id(char_at(cx, cy), cx, cy), s);
                // Tiles at the view's edge are copied in part. With the view at 0, scroll 100 and
                // 32-pixel cells, column 3 starts at -4, so 28 pixels are copied from tile column
                // 4 on.
                int cl = std::max(sx, x0), cr = std::min(sx + s, x1);
                if (cr <= cl)
                    continue;
                for (int ty = std::max(sy, y0); ty < std::min(sy + s, y1); ty++)
                    memcpy(pixels + (size_t)ty * pitch + (size_t)cl * 4, t + (size_t)(ty - sy) * s + (cl - sx), (size_t)(cr - cl) * 4);
            }
        }
    }
    SDL_UnlockSurface(screen);

    SDL_Rect clip = {(Sint16)x0, (Sint16)y0, (Uint16)(x1 - x0), (Uint16)(y1 - y0)};
    SDL_SetClipRect(screen, &clip);
    // Rounded up so that fractional cells leave no gaps and tiny ones still get a pixel: 2.67
    // becomes 3, 0.4 becomes 1.
    const int s = std::max(1, (int)std::ceil(v.cell));
    for (const auto &p : marks.preview) {
        if (p.first < 0 || p.second < 0 || p.first >= mw || p.second >= mh)
            continue;
        int sx = v.screen_x(p.first), sy = v.screen_y(p.second);
        if (v.cell >= 4) {
            const uint32_t *t = gfx.tile(editor_gfx::tile_id(marks.preview_c, p.first, p.second), (int)v.cell);
            SDL_LockSurface(screen);
            // The clip rectangle has no effect on direct pixel writes, so each pixel is tested
            // against the drawn area.
            for (int ty = 0; ty < (int)v.cell; ty++)
                for (int tx = 0; tx < (int)v.cell; tx++)
                    if (sx + tx >= x0 && sx + tx < x1 && sy + ty >= y0 && sy + ty < y1)
                        *(uint32_t *)(pixels + (size_t)(sy + ty) * pitch + (size_t)(sx + tx) * 4) = t[ty * (int)v.cell + tx];
            SDL_UnlockSurface(screen);
        } else {
            fill_rect(screen, sx, sy, s, s, gfx.colour(editor_gfx::tile_id(marks.preview_c, p.first, p.second)));
        }
    }
    if (v.grid && v.cell >= 8) {
        const uint32_t line = rgb(screen, 0, 0, 0);
        int left = v.screen_x(0), top = v.screen_y(0), right = v.screen_x(mw), bottom = v.screen_y(mh);
        // Runs one past the last column to draw the closing line at the right edge.
        for (int cx = 0; cx <= mw; cx++) {
            int sx = v.screen_x(cx);
            if (sx >= x0 - 1 && sx < x1)
                fill_rect(screen, sx, std::max(top, y0), 1, std::min(bottom, y1) - std::max(top, y0), line);
        }
        for (int cy = 0; cy <= mh; cy++) {
            int sy = v.screen_y(cy);
            if (sy >= y0 - 1 && sy < y1)
                fill_rect(screen, std::max(left, x0), sy, std::min(right, x1) - std::max(left, x0), 1, line);
        }
    }
    const uint32_t red = rgb(screen, 255, 40, 40);
    for (const auto &p : marks.highlight) {
        if (p.first < 0 || p.second < 0 || p.first >= mw || p.second >= mh)
            continue;
        int t = v.cell >= 8 ? 2 : 1;
        frame_rect(screen, v.screen_x(p.first) - t, v.screen_y(p.second) - t, s + 2 * t, s + 2 * t, red, t);
    }
    if (!marks.selection.empty()) {
        const cell_rect &r = marks.selection;
        int sx = v.screen_x(r.x0 + marks.sel_dx), sy = v.screen_y(r.y0 + marks.sel_dy);
        // The selection's x1 and y1 are inclusive, hence the added 1 to reach the far edge.
        int ex = v.screen_x(r.x1 + 1 + marks.sel_dx), ey = v.screen_y(r.y1 + 1 + marks.sel_dy);
        frame_rect(screen, sx, sy, ex - sx, ey - sy, rgb(screen, 255, 230, 60), 2);
    }
    if (marks.cursor_x >= 0 && marks.cursor_y >= 0 && marks.cursor_x < mw && marks.cursor_y < mh)
        frame_rect(screen, v.screen_x(marks.cursor_x), v.screen_y(marks.cursor_y), s, s, rgb(screen, 255, 255, 255), 1);
    // Lifts the clipping again, or later drawing on this surface would stay confined to the map
    // view.
    SDL_SetClipRect(screen, nullptr);
}
