// The EXTRAS screen: every setting of data/korvadel-extras.cfg with its
// value (Left / Right or Return change it), rows that open further screens,
// SAVE to write the file and BACK; Escape or F11 leave.
#include "ui/menu.h"

#include <cstdio>
#include <cstring>

#include "engine/extras.h"
#include "platform/sdl_video.h"
#include "ui/menu_network.h"
#include "ui/text.h"

// The rows of the screen: the settings the table puts on it (by their row)
// and the rows that open a further screen on Return, each at its own row.
struct extras_row {
    int setting;        // a setting's id, or -1
    const char *label;  // a sub-screen row's text
    void (*open)();     // a sub-screen row's screen
    const char *note;   // shown at the foot while the row is selected, or null
};

struct extras_opener {
    int row;
    const char *label;
    void (*open)();
    const char *note;
};

static constexpr extras_opener extras_openers[] = {
    {4, "DISPLAY", menu_show_display_extras, "SMOOTH MOTION, PIXEL SCALE, FULL SCREEN"},
    {5, "PLAYERS", menu_show_players, "PERSON OR COMPUTER IN EACH SEAT"},
    {6, "CONTROLLERS", menu_show_controllers, "PADS: WHO DRIVES WHOM, KEYS, TEST"},
    {7, "NETWORK", menu_show_network, "PLAY ACROSS MACHINES"},
};

// A row is a setting's or an opener's, never both.
static constexpr bool extras_openers_clear()
{
    for (const extras_opener &o : extras_openers)
        for (const extras_spec &spec : extras_table)
            if (spec.screen == EXTRAS_ON_EXTRAS && spec.row == o.row)
                return false;
    return true;
}
static_assert(extras_openers_clear(), "a row of the extras screen is taken twice");

#define EXTRAS_ROWS_MAX 24
#define EXTRAS_SCREEN_ROWS (EXTRAS_ROWS_MAX + 3)  // title, rows, SAVE, BACK

struct extras_data {
    extras_row row_of[EXTRAS_SCREEN_ROWS];  // by screen row; setting -1 and no label for title, SAVE, BACK
    int save_row;
    int saved;       // 1: the file holds what is shown, -1: the last save failed
    int edit;        // 1: the text setting on edit_row is being typed
    int edit_row;
    char text[80];
};

// Row r of the screen, from the table or the openers; false past the last.
static bool extras_row_for(int r, extras_row *out)
{
    int id = extras_on_row(EXTRAS_ON_EXTRAS, r);
    if (id >= 0) {
        *out = {id, nullptr, nullptr, extras_help_of(id)};
        return true;
    }
    for (const extras_opener &o : extras_openers)
        if (o.row == r) {
            *out = {-1, o.label, o.open, o.note};
            return true;
        }
    return false;
}

const char *menu_save_word(int saved) { return saved > 0 ? "SAVED" : (saved < 0 ? "NOT SAVED" : "SAVE"); }

static const extras_row *row_at(menu_screen *s, int row)
{
    const extras_data *d = (const extras_data *)s->data;
    if (row < 0 || row >= EXTRAS_SCREEN_ROWS)
        return nullptr;
    const extras_row *r = &d->row_of[row];
    return r->setting >= 0 || r->label != nullptr ? r : nullptr;
}

static void extras_row_text(menu_screen *s, char *out, int size)
{
    const extras_data *d = (const extras_data *)s->data;
    const extras_row *r = row_at(s, s->row);
    if (r == nullptr)
        return;
    if (r->setting < 0) {
        snprintf(out, (size_t)size, "%s", r->label);
        return;
    }
    int id = r->setting;
    char value[96];
    if (d->edit == 1 && s->row == d->edit_row)
        snprintf(value, sizeof value, "%s_", d->text);
    else
        extras_format_value(id, value, sizeof value);
    snprintf(out, (size_t)size, "%s: %s", extras_label_of(id), value);
}

static void extras_save_text(menu_screen *s, char *out, int size)
{
    const int saved = ((const extras_data *)s->data)->saved;
    snprintf(out, (size_t)size, "%s", saved > 0 ? "SAVED: KORVADEL-EXTRAS.CFG" : menu_save_word(saved));
}

// A text setting: typed like the NAME row; an empty result keeps the old text.
static int extras_text_key(menu_screen *s, int id, int key)
{
    extras_data *d = (extras_data *)s->data;
    if (d->edit == 0 && key != MENU_KEY_RETURN && key != MENU_KEY_BACKSPACE && menu_key_character(key) == 0)
        return MENU_STAY;
    if (d->edit == 0) {
        extras_format_value(id, d->text, sizeof d->text);
        d->edit_row = s->selection;
    }
    if (menu_edit_line(d->text, &d->edit, menu_key_character(key), key)) {
        if (d->text[0] != '\0' && extras_game().set_text(id, d->text) == 0)
            d->saved = 0;
        return MENU_PASS_DONE;  // the Return that ends typing does not also leave
    }
    return MENU_STAY;
}

static int extras_row_key(menu_screen *s, int key)
{
    extras_data *d = (extras_data *)s->data;
    const extras_row *r = row_at(s, s->selection);
    if (d->edit == 1 && s->selection != d->edit_row)
        d->edit = 0;  // moved away while typing: the text is dropped
    if (r == nullptr)
        return MENU_STAY;
    if (r->setting < 0) {
        if (key == MENU_KEY_RETURN && r->open != nullptr)
            r->open();
        return MENU_STAY;
    }
    int id = r->setting;
    if (extras_kind_of(id) == EXTRAS_TEXT)
        return extras_text_key(s, id, key);
    int direction = key == MENU_KEY_LEFT ? -1 : (key == MENU_KEY_RIGHT || key == MENU_KEY_RETURN ? 1 : 0);
    if (direction != 0) {
        extras_step(id, direction);
        d->saved = 0;
    }
    return MENU_STAY;
}

static int extras_save_key(menu_screen *s, int key)
{
    ((extras_data *)s->data)->edit = 0;
    if (key == MENU_KEY_RETURN)
        ((extras_data *)s->data)->saved = extras_save() == 0 ? 1 : -1;
    return MENU_STAY;
}

static void extras_draw_note(menu_screen *s)
{
    const extras_row *r = row_at(s, s->selection);
    if (r != nullptr && r->note != nullptr)
        text_write(r->note, menu_screen_w() / 2, menu_screen_h() - 64, 3, 0);
}

void menu_show_extras()
{
    extras_data d = {};
    menu_row rows[EXTRAS_SCREEN_ROWS];
    int n = 0;
    rows[n++] = {"EXTRAS", nullptr, nullptr};
    for (int r = 0; r < EXTRAS_SCREEN_ROWS; r++)
        d.row_of[r] = {-1, nullptr, nullptr, nullptr};
    while (n <= EXTRAS_ROWS_MAX && extras_row_for(n, &d.row_of[n]))
        rows[n++] = {nullptr, extras_row_text, extras_row_key};
    d.save_row = n;
    rows[n++] = {nullptr, extras_save_text, extras_save_key};
    rows[n] = {"BACK", nullptr, nullptr};

    // Rows from y 180 like the options, higher up when many do not fit.
    menu_screen s = menu_screen_with(rows, n, n, menu_fitted_base(n), 8);
    s.data = &d;
    s.draw_extra = extras_draw_note;
    menu_run(&s);
}
