// The pixel scale of play: 1x, 2x, 3x or AUTO (pixel_scale in
// korvadel-extras.cfg, 1x by default). The sheets and the font are loaded
// at that scale when a game starts (and again when the screen or the
// setting changes), so a frame costs what it costs at 1x. The menus are
// drawn at 1x into a canvas of the window's size divided by their own scale
// and shown magnified (menu_loop.cpp).
#ifndef KORVADEL_DISPLAY_SCALE_H
#define KORVADEL_DISPLAY_SCALE_H

#define SCALE_MAX 3
#define SCALE_AUTO 3  // the setting's index for AUTO (0, 1, 2 are 1x, 2x, 3x)
// AUTO takes the largest scale whose cells still show this many in every view.
#define SCALE_AUTO_COLS 15
#define SCALE_AUTO_ROWS 10
// Every scale, asked for or AUTO, is held to one at which the largest box of
// play (the end-score box, this many cells) fits the screen.
#define SCALE_BOX_COLS 18
#define SCALE_BOX_ROWS 7

// The scale for a setting index (0..3) with that many players on a W x H
// screen and tiles of tile_w x tile_h at 1x.
int display_scale_for(int setting, int players, int screen_w, int screen_h, int tile_w, int tile_h);

// Play: the sheets at the scale the setting asks for now (nothing happens
// when they already are).
void display_apply_scale(int players);
// The menus: back to 1x.
void display_unscale();
// The scale the sheets are drawn at (1 before any game).
int display_scale();

// The menus are laid out for a window of at least this size at 1x; at a
// scale they see the window's size divided by it.
#define MENU_LAYOUT_W 640
#define MENU_LAYOUT_H 480
// The menus' scale for a setting index on a W x H window: the largest
// integer scale (up to the setting's, or SCALE_MAX for AUTO) at which the
// window divided by it still holds the menus' layout; 1 when none does.
int display_menu_scale_for(int setting, int screen_w, int screen_h);
// The same for the setting and the window now.
int display_menu_scale();

#endif
