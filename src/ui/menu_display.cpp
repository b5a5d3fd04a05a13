// The DISPLAY screen of the extras: smooth motion, the pixel scale of play
// and full screen, each changed with Left / Right or Return and in effect at
// once; SAVE writes the first two to korvadel-extras.cfg and full screen to
// its own line of korvadel.cfg (the one the game starts with), and says so;
// BACK (or Escape, F11) leaves.
#include "ui/menu.h"

#include <cstdio>

#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/settings.h"
#include "platform/sdl_video.h"
#include "ui/text.h"

namespace {

struct display_data {
    int saved;  // 1: both files hold what is shown, -1: the last save failed
};

// Rows 1 and 2 are settings of the table, row 3 is korvadel.cfg's full screen.
enum { DROW_SMOOTH = 1, DROW_SCALE, DROW_FULLSCREEN, DROW_SAVE };
static_assert(extras_table[setting::smooth_motion.id].row == DROW_SMOOTH &&
                  extras_table[setting::pixel_scale.id].row == DROW_SCALE,
              "the settings table knows the display screen's rows");

void setting_text(int id, char *out, int size)
{
    char value[32];
    extras_format_value(id, value, sizeof value);
    snprintf(out, (size_t)size, "%s: %s", extras_label_of(id), value);
}

int step_of(int key)
{
    if (key == MENU_KEY_LEFT)
        return -1;
    return key == MENU_KEY_RIGHT || key == MENU_KEY_RETURN ? 1 : 0;
}

void smooth_text(menu_screen *, char *out, int size) { setting_text(setting::smooth_motion.id, out, size); }
void scale_text(menu_screen *, char *out, int size) { setting_text(setting::pixel_scale.id, out, size); }

void fullscreen_text(menu_screen *, char *out, int size)
{
    snprintf(out, (size_t)size, "FULL SCREEN: %s", getFullscreen() ? "ON" : "OFF");
}

void save_text(menu_screen *s, char *out, int size)
{
    const int saved = ((const display_data *)s->data)->saved;
    snprintf(out, (size_t)size, "%s", saved > 0 ? "SAVED: EXTRAS AND KORVADEL.CFG" : menu_save_word(saved));
}

int smooth_key(menu_screen *s, int key)
{
    if (step_of(key) == 0)
        return MENU_STAY;
    extras_step(setting::smooth_motion.id, 1);
    ((display_data *)s->data)->saved = 0;
    // The video mode again, so that flips wait for the display's refresh.
    sdl_init();
    return MENU_STAY;
}

int scale_key(menu_screen *s, int key)
{
    int step = step_of(key);
    if (step != 0) {
        extras_step(setting::pixel_scale.id, step);
        ((display_data *)s->data)->saved = 0;
    }
    return MENU_STAY;
}

int fullscreen_key(menu_screen *s, int key)
{
    if (step_of(key) != 0) {
        sdl_toggle_fullscreen();
        ((display_data *)s->data)->saved = 0;
    }
    return MENU_STAY;
}

int save_key(menu_screen *s, int key)
{
    if (key != MENU_KEY_RETURN)
        return MENU_STAY;
    const int extras = extras_save();
    const int fullscreen = configfile_save_line("fullscreen", getFullscreen());
    ((display_data *)s->data)->saved = extras == 0 && fullscreen == 0 ? 1 : -1;
    return MENU_STAY;
}

void draw_note(menu_screen *s)
{
    int id = extras_on_row(EXTRAS_ON_DISPLAY, s->selection);
    const char *note = id >= 0                        ? extras_help_of(id)
                       : s->selection == DROW_FULLSCREEN ? "ALT+RETURN ANYWHERE"
                       : s->selection == DROW_SAVE       ? "FULL SCREEN GOES TO KORVADEL.CFG"
                                                         : nullptr;
    if (note != nullptr)
        text_write(note, menu_screen_w() / 2, menu_screen_h() - 64, 3, 0);
}

}  // namespace

void menu_show_display_extras()
{
    display_data d = {};
    static const menu_row rows[] = {
        {"DISPLAY", nullptr, nullptr},
        {nullptr, smooth_text, smooth_key},
        {nullptr, scale_text, scale_key},
        {nullptr, fullscreen_text, fullscreen_key},
        {nullptr, save_text, save_key},
        {"BACK", nullptr, nullptr},
    };
    menu_screen s = menu_screen_with(rows, 5, 5, 180, 8);
    s.data = &d;
    s.draw_extra = draw_note;
    menu_run(&s);
}
