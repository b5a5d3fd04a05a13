// Frames of play pushed to the window in part; see sdl_frame.h.
//
// The marks are kept on a grid of 16 x 16 pixel blocks: a frame of play
// marks a few hundred sprites, the grid merges what overlaps and the push
// sends the marked blocks row by row, a run of blocks one rectangle, runs
// of the same columns in rows after each other one taller rectangle.
#include "platform/sdl_frame.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace {

const int BLOCK = 16;

int grid_w = 0, grid_h = 0, screen_w = 0, screen_h = 0;
std::vector<uint8_t> shown;  // marks of the frame the window shows
std::vector<uint8_t> fresh;  // marks of the frames drawn since
std::vector<uint8_t> before; // marks of the frame drawn last
std::vector<uint8_t> now;    // marks of the frame being drawn
bool kept = false;           // the screen holds the frame drawn last, untouched
bool overlays = true;        // marks go to now as well
bool drawing = false;        // between sdl_frame_begin and sdl_frame_end
bool shown_known = false;    // the window shows a frame whose marks are in shown
bool frames_since = false;   // a frame was drawn since the last push
bool all_steady = false;     // and every one of them was steady
bool foreign = false;        // something else drew since the last push

void fit_grid()
{
    if (sdl_main_display == nullptr)
        return;
    int w = sdl_main_display->w, h = sdl_main_display->h;
    if (w == screen_w && h == screen_h)
        return;
    screen_w = w;
    screen_h = h;
    grid_w = (w + BLOCK - 1) / BLOCK;
    grid_h = (h + BLOCK - 1) / BLOCK;
    shown.assign((size_t)grid_w * grid_h, 0);
    fresh.assign((size_t)grid_w * grid_h, 0);
    before.assign((size_t)grid_w * grid_h, 0);
    now.assign((size_t)grid_w * grid_h, 0);
    shown_known = false;
    kept = false;
}

void mark_blocks(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0 || grid_w == 0)
        return;
    int x1 = x + w, y1 = y + h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x1 > screen_w) x1 = screen_w;
    if (y1 > screen_h) y1 = screen_h;
    if (x >= x1 || y >= y1)
        return;
    for (int by = y / BLOCK; by <= (y1 - 1) / BLOCK; by++) {
        uint8_t *row = &fresh[(size_t)by * grid_w];
        uint8_t *row_now = &now[(size_t)by * grid_w];
        for (int bx = x / BLOCK; bx <= (x1 - 1) / BLOCK; bx++) {
            row[bx] = 1;
            if (overlays)
                row_now[bx] = 1;
        }
    }
}

bool partial_allowed()
{
    return shown_known && frames_since && all_steady && !foreign && !drawing && grid_w > 0 &&
           sdl_main_display != nullptr && sdl_main_display->w == screen_w && sdl_main_display->h == screen_h;
}

// The rectangles over the blocks marked in shown or fresh.
void pending_rects(std::vector<SDL_Rect> &out)
{
    out.clear();
    // Rectangles still growing downwards: index into out, by starting column.
    std::vector<int> open(grid_w, -1), next(grid_w, -1);
    for (int by = 0; by < grid_h; by++) {
        std::fill(next.begin(), next.end(), -1);
        const uint8_t *a = &shown[(size_t)by * grid_w], *b = &fresh[(size_t)by * grid_w];
        int bx = 0;
        while (bx < grid_w) {
            if (!(a[bx] | b[bx])) {
                bx++;
                continue;
            }
            int start = bx;
            while (bx < grid_w && (a[bx] | b[bx]))
                bx++;
            int x = start * BLOCK, y = by * BLOCK;
            int w = (bx * BLOCK > screen_w ? screen_w : bx * BLOCK) - x;
            int h = ((by + 1) * BLOCK > screen_h ? screen_h : (by + 1) * BLOCK) - y;
            int above = open[start];
            if (above >= 0 && out[above].w == w) {
                out[above].h = (Uint16)(out[above].h + h);
                next[start] = above;
            } else {
                out.push_back({(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h});
                next[start] = (int)out.size() - 1;
            }
        }
        open.swap(next);
    }
}

std::vector<SDL_Rect> rects;

}  // namespace

void sdl_frame_begin()
{
    fit_grid();
    before.swap(now);
    std::fill(now.begin(), now.end(), 0);
    drawing = true;
    overlays = true;
}

void sdl_frame_overlays(int on) { overlays = on != 0; }

int sdl_frame_kept() { return drawing && kept ? 1 : 0; }

int sdl_frame_marked_before(int x, int y, int w, int h)
{
    if (grid_w == 0 || w <= 0 || h <= 0)
        return 0;
    int x1 = x + w, y1 = y + h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x1 > screen_w) x1 = screen_w;
    if (y1 > screen_h) y1 = screen_h;
    for (int by = y / BLOCK; by <= (y1 - 1) / BLOCK && y < y1; by++) {
        const uint8_t *row = &before[(size_t)by * grid_w];
        for (int bx = x / BLOCK; bx <= (x1 - 1) / BLOCK && x < x1; bx++)
            if (row[bx])
                return 1;
    }
    return 0;
}

void sdl_frame_mark(int x, int y, int w, int h)
{
    if (sdl_main_display == nullptr)
        return;
    SDL_Rect clip;
    SDL_GetClipRect(sdl_main_display, &clip);
    int x1 = x + w, y1 = y + h;
    if (x < clip.x) x = clip.x;
    if (y < clip.y) y = clip.y;
    if (x1 > clip.x + clip.w) x1 = clip.x + clip.w;
    if (y1 > clip.y + clip.h) y1 = clip.y + clip.h;
    mark_blocks(x, y, x1 - x, y1 - y);
}

void sdl_frame_end(int steady)
{
    drawing = false;
    kept = true;
    all_steady = (frames_since ? all_steady : true) && steady != 0;
    frames_since = true;
}

void sdl_frame_drawn(int x, int y, int w, int h)
{
    if (drawing) {
        mark_blocks(x, y, w, h);
    } else {
        foreign = true;
        kept = false;
    }
}

int sdl_frame_pending(int *xywh, int max)
{
    if (!partial_allowed())
        return -1;
    pending_rects(rects);
    for (int i = 0; i < (int)rects.size() && i < max; i++) {
        xywh[4 * i] = rects[i].x;
        xywh[4 * i + 1] = rects[i].y;
        xywh[4 * i + 2] = rects[i].w;
        xywh[4 * i + 3] = rects[i].h;
    }
    return (int)rects.size();
}

void sdl_flip()
{
    if (partial_allowed()) {
        pending_rects(rects);
        if (!rects.empty())
            SDL_UpdateRects(sdl_main_display, (int)rects.size(), rects.data());
    } else {
        SDL_Flip(sdl_main_display);
    }
    // The window now shows the screen; what the next frame must push again
    // is known only when nothing but frames drew it.
    shown_known = frames_since && !foreign && !drawing && grid_w > 0;
    shown.swap(fresh);
    std::fill(fresh.begin(), fresh.end(), 0);
    frames_since = false;
    all_steady = false;
    foreign = false;
}

void sdl_frame_reset()
{
    screen_w = screen_h = 0;
    grid_w = grid_h = 0;
    shown.clear();
    fresh.clear();
    before.clear();
    now.clear();
    shown_known = false;
    kept = false;
    frames_since = false;
    foreign = false;
    drawing = false;
}
