// Frames of play pushed to the window in part, and pictures off the screen.
//
// Between sdl_frame_begin and sdl_frame_end every sprite drawn on the screen
// marks where it lands (and the caller marks what it copies from a picture
// that changed there). When the frame's caller says nothing else moved since
// the frame shown last (sdl_frame_end with steady 1), the next sdl_flip
// pushes only the places marked in the frames drawn since that one and in
// that one itself: everywhere else the screen holds the same pixels as the
// window. Any other drawing on the screen after the frame, a new video mode,
// or a flip of anything but such a frame pushes the whole screen.
#ifndef KORVADEL_SDL_FRAME_H
#define KORVADEL_SDL_FRAME_H

#include "platform/sdl_video.h"

// A picture off the screen in the screen's own format: copies from it to
// the screen are plain copies, and sprites drawn on it come out as they
// would on the screen.
struct sdl_picture;
sdl_picture *sdl_picture_new(int w, int h);
void sdl_picture_free(sdl_picture *picture);
// Black over (x, y, w, h) of the picture.
void sdl_picture_clear(sdl_picture *picture, int x, int y, int w, int h);
// sdl_sprite_draw, on the picture.
void sdl_picture_draw(sdl_picture *picture, sdl_sprite *sprite, int x, int y, int frame);
// Copies (sx, sy, w, h) of the picture to (dx, dy) on the screen, inside the
// screen's clip rectangle. Marks nothing.
void sdl_picture_show(const sdl_picture *picture, int sx, int sy, int w, int h, int dx, int dy);

// n pictures of at least w x h side by side, the first at (dx, dy) on the
// screen: the same pixels as sdl_picture_show of (0, 0, w, h) of each, w
// further right each time, but put on the screen a row of pixels at a time,
// and none inside hole (x, y, w, h; none when null), which the caller
// covers after. Marks nothing.
void sdl_pictures_show_row(const sdl_picture *const *pictures, int n, int w, int h, int dx, int dy,
                           const int *hole);

// Copies (sx, sy, w, h) of the screen to (0, 0) of the picture; nothing
// when that is not all on the screen or does not fit the picture.
void sdl_picture_take(sdl_picture *picture, int sx, int sy, int w, int h);

// Black over (x, y, w, h) of the screen. Marks nothing: the frame paints
// the same background there every time.
void sdl_clear_rect(int x, int y, int w, int h);

void sdl_frame_begin();
// Marks (x, y, w, h), inside the screen's clip rectangle, as changed.
void sdl_frame_mark(int x, int y, int w, int h);
void sdl_frame_end(int steady);

// What is drawn from now on lies over the cells of a view (1, the default
// at the start of a frame: text, boxes, things between cells) or is a
// cell's own (0): sdl_frame_marked_before tells of the first kind only, the
// cells keep track of themselves.
void sdl_frame_overlays(int on);
// Inside a frame: 1 when the screen still holds the frame drawn before,
// nothing else drawn over it since, so what that frame did not mark there
// is still on it.
int sdl_frame_kept();
// 1 when the frame drawn before marked any pixel of (x, y, w, h) while
// drawing overlays.
int sdl_frame_marked_before(int x, int y, int w, int h);

// The rectangles (x, y, w, h each) the next sdl_flip pushes, at most max of
// them, and their number; -1 when it pushes the whole screen.
int sdl_frame_pending(int *xywh, int max);

// sdl_video's part: something was drawn on the screen there (a mark inside
// a frame, else the next flip pushes the whole screen).
void sdl_frame_drawn(int x, int y, int w, int h);
// A new video mode: the window holds nothing the screen knows of.
void sdl_frame_reset();

#endif
