// A canvas smaller than the window, drawn at 1x and shown magnified: the
// menus at 2x and 3x. While a canvas is the target, sdl_main_display is the
// canvas, so every sprite, clip and clear lands in it.
#ifndef KORVADEL_SDL_CANVAS_H
#define KORVADEL_SDL_CANVAS_H

// Makes a canvas of the window's size divided by scale (2 or more) the
// target; with clear 0 it keeps what the last frame drew into it (when its
// size is still right). Scale 1 leaves the window as the target.
void sdl_canvas_begin(int scale, int clear);
// Shows the canvas s times larger in the middle of the window (every pixel
// an s x s square) and flips; without a canvas a plain flip.
void sdl_canvas_flip();
// The window is the target again, whatever was drawn into a canvas since
// its last flip staying unseen (play begins).
void sdl_canvas_leave();
// 1 while a canvas is the target.
int sdl_canvas_active();

// One row of pixels (bpp bytes each) n wide, each repeated s times.
void sdl_canvas_magnify_row(const unsigned char *from, unsigned char *to, int n, int bpp, int s);

#endif
