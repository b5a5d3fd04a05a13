// The magnified canvas of the menus; see sdl_canvas.h.
#include "platform/sdl_canvas.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/settings.h"
#include "platform/sdl_frame.h"
#include "platform/sdl_video.h"

static SDL_Surface *canvas = nullptr;
static SDL_Surface *window = nullptr;  // the real screen while the canvas is the target
static int canvas_scale = 1;

void sdl_canvas_magnify_row(const unsigned char *from, unsigned char *to, int n, int bpp, int s)
{
    if (bpp == 4) {
        Uint32 pixel;
        for (int x = 0; x < n; x++) {
            memcpy(&pixel, from + 4 * x, 4);
            for (int k = 0; k < s; k++)
                memcpy(to + 4 * (x * s + k), &pixel, 4);
        }
        return;
    }
    for (int x = 0; x < n; x++)
        for (int k = 0; k < s; k++)
            memcpy(to + bpp * (x * s + k), from + bpp * x, (size_t)bpp);
}

// A canvas that fits a w x h window at scale s in the window's format.
static bool canvas_fits(const SDL_Surface *screen, int cw, int ch)
{
    const SDL_PixelFormat *a = canvas->format, *b = screen->format;
    return canvas->w == cw && canvas->h == ch && a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask &&
           a->Gmask == b->Gmask && a->Bmask == b->Bmask;
}

void sdl_canvas_leave()
{
    if (window != nullptr && sdl_main_display == canvas)
        sdl_main_display = window;
    window = nullptr;
}

void sdl_canvas_begin(int scale, int clear)
{
    sdl_canvas_leave();  // a canvas still in place (no flip since)
    if (scale < 2 || sdl_main_display == nullptr)
        return;
    SDL_Surface *screen = sdl_main_display;
    // The window's size as the menus lay it out, never more than the screen.
    int cw = (getScreenWidth() < screen->w ? getScreenWidth() : screen->w) / scale;
    int ch = (getScreenHeight() < screen->h ? getScreenHeight() : screen->h) / scale;
    if (cw <= 0 || ch <= 0)
        return;
    if (canvas != nullptr && !canvas_fits(screen, cw, ch)) {
        SDL_FreeSurface(canvas);
        canvas = nullptr;
    }
    if (canvas == nullptr) {
        const SDL_PixelFormat *f = screen->format;
        canvas = SDL_CreateRGBSurface(SDL_SWSURFACE, cw, ch, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
        if (canvas == nullptr) {
            fprintf(stderr, "CreateRGBSurface failed: %s\n", SDL_GetError());
            exit(1);
        }
        clear = 1;
    }
    canvas_scale = scale;
    window = screen;
    sdl_main_display = canvas;
    SDL_SetClipRect(canvas, nullptr);
    if (clear)
        SDL_FillRect(canvas, nullptr, 0);
}

int sdl_canvas_active() { return window != nullptr && sdl_main_display == canvas; }

void sdl_canvas_flip()
{
    if (!sdl_canvas_active()) {
        // A new video mode while drawing (Alt+Return in an event poll) left
        // the canvas behind: the window is the target again.
        window = nullptr;
        sdl_flip();
        return;
    }
    SDL_Surface *screen = window;
    sdl_main_display = screen;
    window = nullptr;
    const int s = canvas_scale;
    const int bpp = screen->format->BytesPerPixel;
    const int ox = (screen->w - canvas->w * s) / 2, oy = (screen->h - canvas->h * s) / 2;
    SDL_SetClipRect(screen, nullptr);
    SDL_FillRect(screen, nullptr, 0);
    SDL_LockSurface(canvas);
    SDL_LockSurface(screen);
    for (int y = 0; y < canvas->h; y++) {
        const unsigned char *from = (const unsigned char *)canvas->pixels + y * canvas->pitch;
        unsigned char *first = (unsigned char *)screen->pixels + (oy + y * s) * screen->pitch + ox * bpp;
        sdl_canvas_magnify_row(from, first, canvas->w, bpp, s);
        for (int k = 1; k < s; k++)
            memcpy(first + k * screen->pitch, first, (size_t)(canvas->w * s * bpp));
    }
    SDL_UnlockSurface(screen);
    SDL_UnlockSurface(canvas);
    sdl_frame_drawn(0, 0, screen->w, screen->h);  // the whole window is pushed
    sdl_flip();
}
