// The full-screen frame behind every menu and the table-driven loop that
// runs each sub-menu: rows with a title, a selection that wraps past the
// title, one key per pass, BACK with Return, or Escape or F11, to leave.
#include "ui/menu.h"

#include <cstdio>

#include "ui/events.h"
#include "platform/sdl_canvas.h"
#include "platform/sdl_video.h"
#include "ui/boxes.h"
#include "ui/display_scale.h"
#include "ui/text.h"

int txtbox_x = 0;
int txtbox_y = 0;
int txtbox_w = 0;
int txtbox_h = 0;
char arrow_left[16] = "";
char arrow_right[16] = "";

int (*menu_get_key)() = sdl_get_key;
menu_screen *menu_active_screen = nullptr;

int menu_screen_w() { return getScreenWidth() / display_menu_scale(); }
int menu_screen_h() { return getScreenHeight() / display_menu_scale(); }

void menu_begin_frame(int clear)
{
    sdl_canvas_begin(display_menu_scale(), clear);
    if (clear)
        sdl_clear_screen();
}

void menu_flip() { sdl_canvas_flip(); }

void menu_draw_fullscreen_frame()
{
    // The curtain sheet is loaded by the main menu, inside which every
    // other screen runs; without it there is no tile size to frame with.
    if (tile_curtain == nullptr)
        return;
    int w = menu_screen_w();
    int h = menu_screen_h();
    int ctw = sdl_sprite_width(tile_curtain);
    if (ctw <= 0)
        return;
    txtbox_w = w / ctw - 2;
    txtbox_h = (h + ctw - 1) / ctw - 2;  // the height is measured in tile widths too
    txtbox_x = (w - (txtbox_w + 2) * ctw) / 2;
    txtbox_y = 0;
    display_textbox2(txtbox_w, txtbox_h, txtbox_x, txtbox_y);
}

void menu_row_text(menu_screen *screen, int row, char *out, int size)
{
    const menu_row &r = screen->rows[row];
    screen->row = row;
    if (r.format != nullptr)
        r.format(screen, out, size);
    else
        snprintf(out, (size_t)size, "%s", r.text != nullptr ? r.text : "");
}

int menu_row_y(const menu_screen *screen, int row, int fh)
{
    int y = screen->base_y + row * (fh + 2);
    if (row > 0)
        y += screen->gap;
    if (row >= screen->gap_row && screen->last_gap)
        y += screen->gap;
    return y;
}

void menu_draw_screen(menu_screen *screen)
{
    menu_begin_frame(1);
    menu_draw_fullscreen_frame();
    int fh = get_textfont_height();
    int cx = menu_screen_w() / 2;
    char text[MENU_TEXT_MAX];
    for (int i = 0; i <= screen->last_row; i++) {
        menu_row_text(screen, i, text, (int)sizeof text);
        int colour = i == 0 ? 1 : (i == screen->selection ? 2 : 0);
        text_write(text, cx, menu_row_y(screen, i, fh), colour, 0);
    }
    if (screen->draw_extra != nullptr)
        screen->draw_extra(screen);
}

int menu_screen_key(menu_screen *screen, int key)
{
    if (screen->screen_key != nullptr && screen->screen_key(screen, key))
        return 0;
    if (screen->cursor_keys) {
        if (key == MENU_KEY_UP)
            screen->selection--;
        else if (key == MENU_KEY_DOWN)
            screen->selection++;
        if (screen->selection > screen->last_row)
            screen->selection = 1;
        if (screen->selection <= 0)
            screen->selection = screen->last_row;
    }
    int result = MENU_STAY;
    const menu_row &row = screen->rows[screen->selection];
    if (row.on_key != nullptr)
        result = row.on_key(screen, key);
    if (result == MENU_PASS_DONE)
        return 0;
    if (result == MENU_LEAVE || (screen->selection == screen->back_row && key == MENU_KEY_RETURN) ||
        sdl_esc_pressed() || (screen->escape_leaves && sdl_q_pressed())) {
        // The reset clears the F11 latch too, so one press leaves one screen.
        sdl_reset_keyboard();
        return 1;
    }
    return 0;
}

void menu_run(menu_screen *screen)
{
    menu_screen *outer = menu_active_screen;
    screen->selection = 1;
    for (;;) {
        menu_active_screen = screen;
        menu_draw_screen(screen);
        menu_flip();
        int key = menu_get_key();
        if (menu_screen_key(screen, key))
            break;
    }
    menu_active_screen = outer;
}

menu_screen menu_screen_with(const menu_row *rows, int last_row, int back_row, int base_y, int gap)
{
    menu_screen s = {};
    s.rows = rows;
    s.last_row = last_row;
    s.back_row = back_row;
    s.base_y = base_y;
    s.gap = gap;
    s.last_gap = 1;
    s.gap_row = last_row;
    s.cursor_keys = 1;
    s.escape_leaves = 1;
    return s;
}

int menu_fitted_base(int last_row)
{
    int fh = get_textfont_height();
    int base = menu_screen_h() - 96 - fh - last_row * (fh + 2) - 16;
    if (base > 180)
        base = 180;
    if (base < 40)
        base = 40;
    return base;
}
