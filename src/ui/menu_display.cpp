// The DISPLAY screen of the extras: smooth motion, the pixel scale of play
// and full screen, each changed with Left / Right or Return and in effect at
// once; SAVE writes korvadel-extras.cfg, BACK (or Escape, F11) leaves.
#include "ui/menu.h"

#include <cstdio>

#include "engine/extras.h"
#include "platform/sdl_video.h"
#include "ui/text.h"

namespace {

struct display_data {
    int saved;  // 1: the file holds what is shown
};

void setting_text(const char *key, char *out, int size)
{
    int id = extras_find(key);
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

void smooth_text(menu_screen *, char *out, int size) { setting_text("smooth_motion", out, size); }
void scale_text(menu_screen *, char *out, int size) { setting_text("pixel_scale", out, size); }

void fullscreen_text(menu_screen *, char *out, int size)
{
    snprintf(out, (size_t)size, "FULL SCREEN: %s", getFullscreen() ? "ON" : "OFF");
}

void save_text(menu_screen *s, char *out, int size)
{
    snprintf(out, (size_t)size, "%s", ((const display_data *)s->data)->saved ? "SAVED" : "SAVE");
}

int smooth_key(menu_screen *s, int key)
{
    if (step_of(key) == 0)
        return MENU_STAY;
    extras_step(extras_find("smooth_motion"), 1);
    ((display_data *)s->data)->saved = 0;
    // The video mode again, so that flips wait for the display's refresh.
    sdl_init();
    return MENU_STAY;
}

int scale_key(menu_screen *s, int key)
{
    int step = step_of(key);
    if (step != 0) {
        extras_step(extras_find("pixel_scale"), step);
        ((display_data *)s->data)->saved = 0;
    }
    return MENU_STAY;
}

int fullscreen_key(menu_screen *, int key)
{
    if (step_of(key) != 0)
        sdl_toggle_fullscreen();
    return MENU_STAY;
}

int save_key(menu_screen *s, int key)
{
    if (key == MENU_KEY_RETURN)
        ((display_data *)s->data)->saved = extras_save() == 0;
    return MENU_STAY;
}

void draw_note(menu_screen *s)
{
    static const char *const notes[] = {nullptr, "THINGS GLIDE BETWEEN CELLS", "PLAY AND MENUS AT 1X 2X 3X OR AUTO",
                                        "ALT+RETURN ANYWHERE", nullptr, nullptr};
    if (s->selection >= 0 && s->selection <= 5 && notes[s->selection] != nullptr)
        text_write(notes[s->selection], menu_screen_w() / 2, menu_screen_h() - 64, 3, 0);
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
