// The pixel scale of play; see display_scale.h.
#include "ui/display_scale.h"

#include "engine/extras.h"
#include "engine/settings.h"
#include "platform/sdl_canvas.h"
#include "platform/sdl_video.h"
#include "ui/screen.h"
#include "ui/sheets.h"
#include "ui/text.h"


// Chooses the scale of play and loads the sheets for it. display_scale_for tries scales from the
// largest allowed downwards and takes the first that fits; display_apply_scale calls it with the
// present setting and screen, and load_at reloads only on a change. The menus' scale is merely
// computed here.
int display_scale_for(int setting, int players, int screen_w, int screen_h, int tile_w, int tile_h)
{
    const bool fixed = setting >= 0 && setting < SCALE_AUTO;
    for (int s = fixed ? setting + 1 : SCALE_MAX; s > 1; s--) {
        bool fits = screen_w >= SCALE_BOX_COLS * tile_w * s && screen_h >= SCALE_BOX_ROWS * tile_h * s;
        for (int p = 0; p < players && fits && !fixed; p++) {
            int x, y, w, h;
            if (display_view_rect(players, p, screen_w, screen_h, &x, &y, &w, &h) &&
                (w < SCALE_AUTO_COLS * tile_w * s || h < SCALE_AUTO_ROWS * tile_h * s))
                fits = false;
        }
        if (fits)
            return s;
    }
    return 1;
}

static void load_at(int scale)
{
    // A null title_free means no sheets are loaded yet, so even an unchanged scale must load them.
    if (scale == sdl_pixel_scale() && title_free != nullptr)
        return;
    sdl_set_pixel_scale(scale);
    display_load_titles();
    text_font_unload();
}

void display_apply_scale(int players)
{
    sdl_canvas_leave();  // play draws into the window itself
    // Tiles are measured at the current scale, so they are divided back to 1x: 64 pixels at 2x
    // count as 32.
    int s = sdl_pixel_scale();
    int tw = get_tile_width() / s, th = get_tile_height() / s;
    load_at(display_scale_for(extras_get(setting::pixel_scale), players, getScreenWidth(), getScreenHeight(), tw, th));
}

void display_unscale() { load_at(1); }

int display_scale() { return sdl_pixel_scale(); }

int display_menu_scale_for(int setting, int screen_w, int screen_h)
{
    int most = setting >= 0 && setting < SCALE_AUTO ? setting + 1 : SCALE_MAX;
    // For 1280 x 960 scale 3 leaves a width of 426, too little; scale 2 leaves exactly 640 x 480.
    for (int s = most; s > 1; s--)
        if (screen_w / s >= MENU_LAYOUT_W && screen_h / s >= MENU_LAYOUT_H)
            return s;
    return 1;
}

int display_menu_scale()
{
    return display_menu_scale_for(extras_get(setting::pixel_scale), getScreenWidth(), getScreenHeight());
}
