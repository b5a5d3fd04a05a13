// The options tree: players (names and keys), resolution and full screen,
// volumes, saving the configuration and, with its switch, the hidden menu.
#include "ui/menu.h"

#include <cstdio>
#include <cstring>

#include "engine/configfile.h"
#include "engine/controls.h"
#include "engine/extras.h"
#include "engine/player.h"
#include "ui/events.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/text.h"

// Builds each options screen from a table of rows and hands it to menu_run; a row's text callback
// prints its label and its key callback acts on the key and returns what the menu does next. The
// player, key, sound and display screens keep their state in a struct on the stack, which the
// callbacks reach through s->data while menu_run is running. Submenus open as nested calls from
// key callbacks. Changes take effect at different moments: volumes on each step, display on
// Return, keys after the last row, a name when its editing ends. The save calls are made only from
// the options menu.
const int menu_resolutions[8][2] = {
    {640, 480}, {800, 600}, {1024, 600}, {1024, 768},
    {1280, 1024}, {1366, 768}, {1680, 1050}, {1920, 1080},
};

// Every options screen: rows from y 180 with a gap of 8.
static menu_screen options_screen(const menu_row *rows, int last_row, int back_row, void *data)
{
    menu_screen s = menu_screen_with(rows, last_row, back_row, 180, 8);
    s.data = data;
    return s;
}

// ---------------------------------------------------------------------------
// Options menu

static int options_player_key(menu_screen *, int key)
{
    if (key == MENU_KEY_RETURN)
        menu_show_options_player();
    // The submenu ran inside the call above and has closed by now, so the options menu simply
    // carries on.
    return MENU_STAY;
}

static int options_display_key(menu_screen *, int key)
{
    if (key == MENU_KEY_RETURN)
        menu_show_options_display();
    return MENU_STAY;
}

static int options_sound_key(menu_screen *, int key)
{
    if (key == MENU_KEY_RETURN)
        menu_show_options_sound();
    return MENU_STAY;
}

// -1 while the options menu is open after a save that failed (the reason
// went to stderr); the row then says so instead of its name.
static int options_save_failed = 0;

static int options_save_key(menu_screen *, int key)
{
    if (key == MENU_KEY_RETURN) {
        // A failure here does not stop the steps below: both files are tried, and one failure is
        // enough to mark the save as failed.
        int failed = configfile_save() != 0;
        // Keys and pads are kept beside the nine lines, in the extras file.
        player_controls_store();
        // Has to come after player_controls_store, or the file would be written without the latest
        // keys and pads. The |= keeps a failure of the first save even when this one succeeds.
        failed |= extras_save() != 0;
        options_save_failed = failed;
    }
    return MENU_STAY;
}

// A callback instead of a fixed label, because the text changes with the result of the last save.
static void options_save_text(menu_screen *, char *out, int size)
{
    snprintf(out, (size_t)size, "%s", options_save_failed ? "NOT SAVED" : "SAVE OPTIONS");
}

static int options_hidmenu_key(menu_screen *, int key)
{
    if (key == MENU_KEY_RETURN)
        menu_show_hidmenu();
    return MENU_STAY;
}

static int options_extras_key(menu_screen *, int key)
{
    if (key == MENU_KEY_RETURN)
        menu_show_extras();
    return MENU_STAY;
}

// The order matters: menu_show_options_menu refers to BACK as row 5 and HIDMENU as row 6 by
// number. HIDMENU stays last so that it can be cut off without moving another row.
static const menu_row options_rows[] = {
    {"OPTIONS", nullptr, nullptr},
    {"PLAYER", nullptr, options_player_key},
    {"RESOLUTION", nullptr, options_display_key},
    {"SOUND", nullptr, options_sound_key},
    {nullptr, options_save_text, options_save_key},
    {"BACK", nullptr, nullptr},
    {"HIDMENU", nullptr, options_hidmenu_key},
};
// Kept out of the table because its place varies: row 6 without HIDMENU, row 7 with it.
static const menu_row options_extras_row = {"EXTRAS", nullptr, options_extras_key};

void menu_show_options_menu()
{
    // HIDMENU is row 6 only with the switch; BACK stays row 5. EXTRAS comes
    // after them on the same step, so every other row keeps its place.
    int last_row = get_config_bool_hidmenu() == 1 ? 6 : 5;
    // Forgets a failure from an earlier visit, so the row opens with its normal name.
    options_save_failed = 0;
    // Eight is the largest case: rows 0 to 6 with HIDMENU, then EXTRAS as row 7. The array is
    // local, which is enough because menu_run ends before this function does.
    menu_row rows[8];
    for (int i = 0; i <= last_row; i++)
        rows[i] = options_rows[i];
    rows[last_row + 1] = options_extras_row;
    menu_screen s = options_screen(rows, last_row + 1, 5, nullptr);
    s.gap_row = last_row;
    menu_run(&s);
}

// ---------------------------------------------------------------------------
// Player choice

static int player_choice_key(menu_screen *s, int key)
{
    // Row 0 is the title, so rows 1 to 4 stand for players 0 to 3.
    if (key == MENU_KEY_RETURN)
        menu_show_player_menu(s->selection - 1);
    return MENU_STAY;
}

// The text callbacks get no row number as an argument, so four small wrappers each pass their own.
static void player_choice_text(menu_screen *s, char *out, int size, int row)
{
    (void)s;
    snprintf(out, (size_t)size, "PLAYER %d", row);
}
static void player_choice_text1(menu_screen *s, char *out, int size) { player_choice_text(s, out, size, 1); }
static void player_choice_text2(menu_screen *s, char *out, int size) { player_choice_text(s, out, size, 2); }
static void player_choice_text3(menu_screen *s, char *out, int size) { player_choice_text(s, out, size, 3); }
static void player_choice_text4(menu_screen *s, char *out, int size) { player_choice_text(s, out, size, 4); }

static const menu_row player_choice_rows[] = {
    {"OPTIONS - PLAYER", nullptr, nullptr},
    {nullptr, player_choice_text1, player_choice_key},
    {nullptr, player_choice_text2, player_choice_key},
    {nullptr, player_choice_text3, player_choice_key},
    {nullptr, player_choice_text4, player_choice_key},
    {"BACK", nullptr, nullptr},
};

void menu_show_options_player()
{
    menu_screen s = options_screen(player_choice_rows, 5, 5, nullptr);
    menu_run(&s);
}

// ---------------------------------------------------------------------------
// Player menu and the line editor of its NAME row

#define NAME_BUFFER 80
// Must stay below NAME_BUFFER, since the closing zero needs a place too.
#define NAME_MAX_CHARS 30

// Handles one key for a line of text and returns 1 only when Return ends the editing. The caller
// keeps *edit: 0 is at rest, 1 is editing. c is the character the key types, or 0 if it types
// none. The text buffer needs room for NAME_MAX_CHARS and the closing zero.
int menu_edit_line(char *text, int *edit, int c, int key)
{
    // The first key replaces the old text instead of adding to it: with "BOB" at rest, Return or
    // Backspace gives an empty line and A gives "A". Other keys change nothing.
    if (*edit == 0) {
        if (key == MENU_KEY_RETURN || key == MENU_KEY_BACKSPACE) {
            text[0] = '\0';
            *edit = 1;
        } else if (c != 0) {
            text[0] = (char)c;
            text[1] = '\0';
            *edit = 1;
        }
        return 0;
    }
    if (key == MENU_KEY_RETURN) {
        *edit = 0;
        return 1;
    }
    // Editing began with at most one character, so the limit below holds even if the old text was
    // longer: the 30th character is taken at n = 29, and a further one is ignored.
    size_t n = strlen(text);
    if (key == MENU_KEY_BACKSPACE) {
        if (n > 0)
            text[n - 1] = '\0';
    } else if (c != 0 && n < NAME_MAX_CHARS) {
        text[n] = (char)c;
        text[n + 1] = '\0';
    }
    return 0;
}

// name is a working copy. The player's own name changes only when Return ends the editing, so
// leaving earlier drops what was typed.
struct player_menu_data {
    int p;
    char name[NAME_BUFFER];
    int edit;
};

static void player_menu_title(menu_screen *s, char *out, int size)
{
    snprintf(out, (size_t)size, "PLAYER %d", ((player_menu_data *)s->data)->p + 1);
}

static void player_menu_name(menu_screen *s, char *out, int size)
{
    const player_menu_data *d = (const player_menu_data *)s->data;
    // The trailing underscore serves as a cursor and is not part of the name.
    snprintf(out, (size_t)size, d->edit == 1 ? "NAME: %s_" : "NAME: %s", d->name);
}

static int player_menu_keys_key(menu_screen *s, int key)
{
    if (key == MENU_KEY_RETURN)
        menu_show_player_keys(((player_menu_data *)s->data)->p);
    return MENU_STAY;
}

static int player_menu_default_key(menu_screen *s, int key)
{
    if (key == MENU_KEY_RETURN)
        player_set_default_keys(((player_menu_data *)s->data)->p);
    return MENU_STAY;
}

// Turns a key into the character it types in a text line, or 0 if it types none that is accepted.
// Letters come out as capitals only.
int menu_key_character(int key)
{
    // Handled first, because a blank is not among the characters accepted below.
    if (key == MENU_KEY_SPACE)
        return ' ';
    const char *name = sdl_key_name(key);
    // Only names of exactly one character can stand for themselves; a longer key name is turned
    // away. The empty case is tested first, so name[1] is read only when name[0] is a character.
    if (name[0] == '\0' || name[1] != '\0')
        return 0;
    char c = name[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-')
        return c;
    return 0;
}

static int player_menu_name_key(menu_screen *s, int key)
{
    player_menu_data *d = (player_menu_data *)s->data;
    int c = menu_key_character(key);
    if (menu_edit_line(d->name, &d->edit, c, key)) {
        // Moves from NAME to BACK, the row below it.
        s->selection++;
        // A name typed away to nothing is a slip: the old name stays.
        if (d->name[0] == '\0')
            snprintf(d->name, sizeof d->name, "%s", player_get_name(d->p));
        player_set_name(d->p, d->name);
        return MENU_PASS_DONE;  // the Return that ends editing does not also leave
    }
    return MENU_STAY;
}

static const menu_row player_menu_rows[] = {
    {nullptr, player_menu_title, nullptr},
    {"SET KEYS", nullptr, player_menu_keys_key},
    {"SET DEFAULT KEYS", nullptr, player_menu_default_key},
    {nullptr, player_menu_name, player_menu_name_key},
    {"BACK", nullptr, nullptr},
};

void menu_show_player_menu(int p)
{
    player_menu_data d = {};
    d.p = p;
    snprintf(d.name, sizeof d.name, "%s", player_get_name(p));
    d.edit = 0;
    menu_screen s = options_screen(player_menu_rows, 4, 4, &d);
    menu_run(&s);
}

// ---------------------------------------------------------------------------
// Key definition: each key press (or pad input) binds the selected action,
// row by row

struct player_keys_data {
    // Counted from 0; the titles show it plus 1.
    int p;
    int keys[7];  // left, right, up, down, dig, previous item, next item
};

// Indexed by menu row, so entry 0 belongs to the title and is never printed. The labels must keep
// the order of player_keys_data::keys, one place further on: row 3 is "UP" and keys[2].
static const char *const key_row_labels[8] = {
    nullptr, "LEFT", "RIGHT", "UP", "DOWN", "DIG", "PREVIOUS ITEM", "NEXT ITEM",
};

static void player_keys_title(menu_screen *s, char *out, int size)
{
    snprintf(out, (size_t)size, "DEFINE PLAYER %d KEYS", ((player_keys_data *)s->data)->p + 1);
}

static void player_keys_text(menu_screen *s, char *out, int size, int row)
{
    const player_keys_data *d = (const player_keys_data *)s->data;
    snprintf(out, (size_t)size, "%s: %s", key_row_labels[row], sdl_input_name(d->keys[row - 1]));
}
static void player_keys_text1(menu_screen *s, char *o, int n) { player_keys_text(s, o, n, 1); }
static void player_keys_text2(menu_screen *s, char *o, int n) { player_keys_text(s, o, n, 2); }
static void player_keys_text3(menu_screen *s, char *o, int n) { player_keys_text(s, o, n, 3); }
static void player_keys_text4(menu_screen *s, char *o, int n) { player_keys_text(s, o, n, 4); }
static void player_keys_text5(menu_screen *s, char *o, int n) { player_keys_text(s, o, n, 5); }
static void player_keys_text6(menu_screen *s, char *o, int n) { player_keys_text(s, o, n, 6); }
static void player_keys_text7(menu_screen *s, char *o, int n) { player_keys_text(s, o, n, 7); }

static int player_keys_key(menu_screen *s, int key)
{
    if (sdl_esc_pressed())
        return MENU_STAY;  // F11: the loop leaves, the old bindings stay
    player_keys_data *d = (player_keys_data *)s->data;
    // Only the working copy changes here; the player gets the new keys all together after row 7,
    // so cancelling halfway leaves no mixed set.
    d->keys[s->selection - 1] = key;
    if (s->selection == 7) {
        const int *k = d->keys;
        // The engine takes up, right, down, left, while the screen asks for left, right, up, down,
        // hence the indices 2, 1, 3, 0. menu_show_player_keys reads them with the same mapping,
        // and the two must change together.
        player_set_keys(d->p, k[2], k[1], k[3], k[0], k[4], k[5], k[6]);
        return MENU_LEAVE;
    }
    s->selection++;
    return MENU_STAY;
}

// Every key but F11 is taken as a binding, so the screen says how to cancel.
static void player_keys_hint(menu_screen *)
{
    text_write("F11 CANCELS", menu_screen_w() / 2, menu_screen_h() - 64, 3, 0);
}

static const menu_row player_keys_rows[] = {
    {nullptr, player_keys_title, nullptr},
    {nullptr, player_keys_text1, player_keys_key},
    {nullptr, player_keys_text2, player_keys_key},
    {nullptr, player_keys_text3, player_keys_key},
    {nullptr, player_keys_text4, player_keys_key},
    {nullptr, player_keys_text5, player_keys_key},
    {nullptr, player_keys_text6, player_keys_key},
    {nullptr, player_keys_text7, player_keys_key},
};

void menu_show_player_keys(int p)
{
    player_keys_data d = {};
    d.p = p;
    int *k = d.keys;
    // Fills the rows with the present bindings, so each shows its old key until a new one is
    // pressed.
    player_get_keys(p, &k[2], &k[1], &k[3], &k[0], &k[4], &k[5], &k[6]);
    // There is no BACK row, hence -1; the screen closes after the seventh binding or on F11.
    menu_screen s = options_screen(player_keys_rows, 7, -1, &d);
    s.last_gap = 0;
    s.cursor_keys = 0;    // every key, the cursor keys included, is a binding
    s.escape_leaves = 0;  // Escape too: only F11 cancels
    s.draw_extra = player_keys_hint;
    events_pad_raw(1);  // a pad input is a binding too, not a menu key
    menu_run(&s);
    // Must follow menu_run, so that the pad works as menu keys again on the screen below.
    events_pad_raw(0);
}

// ---------------------------------------------------------------------------
// Sound options: the volumes change at once, within 0 to 128

struct sound_data {
    int sound;
    int music;
};

// Moves by one and then clamps: Left at 0 gives -1 and returns 0, Right at 128 gives 129 and
// returns 128.
static int volume_step(int volume, int key)
{
    if (key == MENU_KEY_LEFT)
        volume--;
    else if (key == MENU_KEY_RIGHT)
        volume++;
    if (volume < 0)
        volume = 0;
    if (volume > 128)
        volume = 128;
    return volume;
}

static void sound_text(menu_screen *s, char *out, int size)
{
    snprintf(out, (size_t)size, "SOUND VOLUME: %d", ((sound_data *)s->data)->sound);
}

static void music_text(menu_screen *s, char *out, int size)
{
    snprintf(out, (size_t)size, "MUSIC VOLUME: %d", ((sound_data *)s->data)->music);
}

static int sound_key(menu_screen *s, int key)
{
    sound_data *d = (sound_data *)s->data;
    // Other keys are filtered out here, so the volume is set only on a step.
    if (key == MENU_KEY_LEFT || key == MENU_KEY_RIGHT) {
        d->sound = volume_step(d->sound, key);
        set_sound_volume(d->sound);
    }
    return MENU_STAY;
}

static int music_key(menu_screen *s, int key)
{
    sound_data *d = (sound_data *)s->data;
    if (key == MENU_KEY_LEFT || key == MENU_KEY_RIGHT) {
        d->music = volume_step(d->music, key);
        set_music_volume(d->music);
    }
    return MENU_STAY;
}

static const menu_row sound_rows[] = {
    {"OPTIONS - SOUND", nullptr, nullptr},
    {nullptr, sound_text, sound_key},
    {nullptr, music_text, music_key},
    {"BACK", nullptr, nullptr},
};

void menu_show_options_sound()
{
    sound_data d = {get_sound_volume(), get_music_volume()};
    menu_screen s = options_screen(sound_rows, 3, 3, &d);
    menu_run(&s);
}

// ---------------------------------------------------------------------------
// Display options: resolution list, index 8 the size found on opening

struct display_data {
    // Entries 0 to 7 are copied from menu_resolutions. The table's length also stands as 8 in
    // resolution_key and in the search on opening, so adding a size means changing all of these.
    int res[9][2];
    int index;
    int fs;
};

// Applies size and full screen together, whichever row Return was pressed on. The setters come
// before sdl_init, which takes no arguments and so needs the values in place.
static void display_apply(const display_data *d)
{
    setScreenWidth(d->res[d->index][0]);
    setScreenHeight(d->res[d->index][1]);
    setFullscreen(d->fs);
    sdl_init();
}

static void resolution_text(menu_screen *s, char *out, int size)
{
    const display_data *d = (const display_data *)s->data;
    snprintf(out, (size_t)size, "%dx%d", d->res[d->index][0], d->res[d->index][1]);
}

static void fullscreen_text(menu_screen *s, char *out, int size)
{
    snprintf(out, (size_t)size, "FULLSCREEN %d", ((display_data *)s->data)->fs);
}

static int resolution_key(menu_screen *s, int key)
{
    display_data *d = (display_data *)s->data;
    // Left and Right only move through the list and stop at its ends; the screen mode stays as it
    // is until Return.
    if (key == MENU_KEY_LEFT && d->index > 0)
        d->index--;
    else if (key == MENU_KEY_RIGHT && d->index < 8)
        d->index++;
    else if (key == MENU_KEY_RETURN)
        display_apply(d);
    return MENU_STAY;
}

static int fullscreen_key(menu_screen *s, int key)
{
    display_data *d = (display_data *)s->data;
    // Flips 0 to 1 and back, in the working copy only.
    if (key == MENU_KEY_LEFT || key == MENU_KEY_RIGHT)
        d->fs ^= 1;
    else if (key == MENU_KEY_RETURN)
        display_apply(d);
    return MENU_STAY;
}

static const menu_row display_rows[] = {
    {"OPTIONS - DISPLAY", nullptr, nullptr},
    {nullptr, resolution_text, resolution_key},
    {nullptr, fullscreen_text, fullscreen_key},
    {"BACK", nullptr, nullptr},
};

void menu_show_options_display()
{
    display_data d = {};
    d.fs = getFullscreen();
    memcpy(d.res, menu_resolutions, sizeof menu_resolutions);
    int k = 0;
    // Looks for the current size in the table: 1024x768 stops at k = 3, while a size not listed
    // runs to k = 8, the extra entry filled below. Testing k < 8 first keeps the search off that
    // entry while it is still empty.
    while (k < 8 && !(d.res[k][0] == getScreenWidth() && d.res[k][1] == getScreenHeight()))
        k++;
    d.index = k;
    // Filled even when the size was found in the table, so the size from opening can be chosen
    // again at the end of the list.
    d.res[8][0] = getScreenWidth();
    d.res[8][1] = getScreenHeight();
    if (get_config_bool_debug()) {
        printf("use_resolution=%d\n", d.index);
        printf("k=%d\n", k);
        printf("res=%dx%d\n", d.res[d.index][0], d.res[d.index][1]);
    }
    menu_screen s = options_screen(display_rows, 3, 3, &d);
    menu_run(&s);
}
