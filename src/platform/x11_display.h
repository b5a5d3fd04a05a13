// Watching the X display the video runs on: when the connection is lost the
// game ends at once, without shutting SDL down over the dead connection.
#ifndef KORVADEL_X11_DISPLAY_H
#define KORVADEL_X11_DISPLAY_H

// Called by sdl_init after the video mode is set. Replaces Xlib's fatal
// connection error handler with one that prints one line and ends the
// process with status 1 (no exit handlers run).
void x11_watch_display_loss();

#endif
