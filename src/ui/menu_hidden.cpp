// The hidden menu: debug output, cheats and god mode switched at run time.
// The switches show their stored values; only exactly 1 counts as on.
#include "ui/menu.h"

#include <cstdio>

#include "engine/configfile.h"

// Pairs a formatter, which reads its setting afresh on each pass, with a key handler that toggles
// it; menu_run drives both from the row table, so a change shows at the next redraw.
static void debug_text(menu_screen *, char *out, int size)
{
    snprintf(out, (size_t)size, "DEBUG: %d", get_config_debug_value());
}

static void cheats_text(menu_screen *, char *out, int size)
{
    snprintf(out, (size_t)size, "CHEATS: %d", get_config_cheats_value());
}

static void godmode_text(menu_screen *, char *out, int size)
{
    snprintf(out, (size_t)size, "GODMODE: %d", get_config_godmode_value());
}

static int debug_key(menu_screen *, int key)
{
    // Up and Down arrive here too, after the selection has moved onto this row, and must change
    // nothing.
    if (key == MENU_KEY_LEFT || key == MENU_KEY_RIGHT)
        toggle_config_bool_debug();
    return MENU_STAY;
}

static int cheats_key(menu_screen *, int key)
{
    if (key == MENU_KEY_LEFT || key == MENU_KEY_RIGHT)
        toggle_config_bool_cheats();
    return MENU_STAY;
}

static int godmode_key(menu_screen *, int key)
{
    if (key == MENU_KEY_LEFT || key == MENU_KEY_RIGHT)
        toggle_config_bool_cheats_godmode();
    // Staying still goes through the leave test, so Escape or F11 works from this row.
    return MENU_STAY;
}

static const menu_row hidmenu_rows[] = {
    {"HIDMENU", nullptr, nullptr},
    {nullptr, debug_text, debug_key},
    {nullptr, cheats_text, cheats_key},
    {nullptr, godmode_text, godmode_key},
    {"BACK", nullptr, nullptr},
};

void menu_show_hidmenu()
{
    // Both 4s are the index of BACK in hidmenu_rows and must follow it when rows are added; with
    // glyphs 16 high, BACK is drawn at 32 + 4 * 18 + 8 + 8 = 120.
    menu_screen s = menu_screen_with(hidmenu_rows, 4, 4, 32, 8);
    menu_run(&s);
}
