// Video and sprites: the video mode, image sheets cut into frames, clipping,
// clearing and flipping. Everything on screen is one sprite frame drawn by
// sdl_sprite_draw. Callers never include SDL themselves.
#ifndef KORVADEL_SDL_VIDEO_H
#define KORVADEL_SDL_VIDEO_H

#include "engine/settings.h"

struct SDL_Surface;

// An image sheet cut into equal frames numbered row by row.
struct sdl_sprite {
    int frames_num;
    SDL_Surface **frames;
    // Per frame, while opaque copies are on (sdl_sprite_set_opaque_copy): the
    // fully opaque frame in the screen's own format, drawn instead of it by a
    // plain copy; null for the others. frames keeps the alpha originals.
    SDL_Surface **copies;
    // The display generation (sdl_display_generation) the copies were
    // made for, -1 when there are none, and the opaque frames found then.
    int copies_made_for;
    int copies_opaque;
};

extern SDL_Surface *sdl_main_display;

// Start-up, the display options and a window resize: (re)open the video mode.
void sdl_init();
// Called last in sdl_init, once the window is open; the screens put their
// keyboard reset here (ui/events.cpp). Null: nothing.
extern void (*sdl_after_init)();
// Counts the video modes opened: pictures kept in the screen's format are
// good while it stays the same.
int sdl_display_generation();
// The event pump, when the window got a new size: a new video mode of that
// size, the screen settings follow, then sdl_init again.
void sdl_resize_display(int w, int h);
// Runs at process exit.
void sdl_close();

// Alt+Return: full screen at the desktop's size, or back to the window and
// its size before; the screen settings follow, then sdl_init again.
void sdl_toggle_fullscreen();

// Sheets loaded from now on are drawn that many times larger (1 to 4),
// every pixel a square of scale x scale (nearest neighbour). Sheets loaded
// before keep their size.
void sdl_set_pixel_scale(int scale);
int sdl_pixel_scale();

// A blank w x h frame surface in display format with alpha.
SDL_Surface *sdl_new_surface(int w, int h);
// Loads "data/<name>" and cuts it into cols x rows frames; exits on failure.
sdl_sprite *sdl_sprite_load(const char *name, int cols, int rows);
void sdl_sprite_free(sdl_sprite *sprite);
// Draws frame (modulo the frame count) with its top-left corner at (x, y).
void sdl_sprite_draw(sdl_sprite *sprite, int x, int y, int frame);
// Size of one frame of a sprite (all frames share it).
int sdl_sprite_width(const sdl_sprite *sprite);
int sdl_sprite_height(const sdl_sprite *sprite);
// Display sheets at load time: with enable 1, every frame whose pixels are all
// fully opaque is drawn as a plain copy instead of an alpha blend (the colours
// come out the same, the blit is cheaper); with 0 every frame blends again.
// Returns the number of fully opaque frames.
int sdl_sprite_set_opaque_copy(sdl_sprite *sprite, int enable);

// 1 when drawing this frame replaces every pixel of a w x h rectangle at its
// position: the frame is copied without blending and is at least that big.
int sdl_sprite_frame_covers(const sdl_sprite *sprite, int frame, int w, int h);
// The columns x0 .. x1 - 1 of a frame that are opaque from top to bottom,
// the widest such run once its edges are trimmed (x0 == x1 when the frame
// has a column with a see-through pixel between opaque ones).
void sdl_sprite_frame_opaque_columns(const sdl_sprite *sprite, int frame, int *x0, int *x1);

void sdl_clip(int x, int y, int w, int h);
void sdl_unclip();
void sdl_clear_screen();
// Shows the screen in the window: all of it, or after a steady frame of
// play only what changed (sdl_frame.h).
void sdl_flip();

// The millisecond clock and a delay, for frame pacing and dialog waits.
unsigned int sdl_get_ticks();
void sdl_delay(unsigned int ms);

// Writes the current screen to a BMP file (renders, tests); 0 on success.
int sdl_save_screen_bmp(const char *path);

#endif
