// The CONTROLLERS screen, reached from the extras screen: the pads found
// with the player each drives (Left / Right or Return change it), the key
// definition of a player (which takes pad inputs as well as keys), a new
// look for pads plugged in since, and a test line naming the last pad input
// pressed.
#include "ui/menu.h"

#include <cctype>
#include <cstdio>

#include "engine/controls.h"
#include "platform/sdl_joystick.h"
#include "platform/sdl_video.h"
#include "ui/events.h"
#include "ui/pad_input.h"
#include "ui/text.h"

#define CONTROLLER_ROWS (PADS_MAX + 5)  // title, pads (or "none"), define, look, BACK

struct controllers_data {
    int pads;         // pads listed
    int player;       // the player the define row opens, 0..3
    int last;         // the last pad input pressed, 0 before any
    int rescanned;    // 1: left to be shown again with the pads now found
};

static controllers_data *data_of(menu_screen *s) { return (controllers_data *)s->data; }

// A pad's name in the game font: capitals, at most 20 characters.
static void pad_shown_name(int pad, char *out, int size)
{
    const char *name = sdl_joystick_name(pad);
    int n = 0;
    for (; name[n] != '\0' && n < 20 && n < size - 1; n++)
        out[n] = (char)toupper((unsigned char)name[n]);
    out[n] = '\0';
}

static void pad_row_text(menu_screen *s, char *out, int size)
{
    if (data_of(s)->pads == 0) {
        snprintf(out, (size_t)size, "NO PADS FOUND");
        return;
    }
    const int pad = s->row - 1;
    char name[24];
    pad_shown_name(pad, name, (int)sizeof name);
    const int p = pad_player(pad);
    if (p < 0)
        snprintf(out, (size_t)size, "PAD%d %s: NOBODY", pad + 1, name);
    else
        snprintf(out, (size_t)size, "PAD%d %s: PLAYER %d", pad + 1, name, p + 1);
}

static void define_row_text(menu_screen *s, char *out, int size)
{
    snprintf(out, (size_t)size, "DEFINE PLAYER < %d > KEYS", data_of(s)->player + 1);
}

// Every row first keeps the pad input that ended the wait, for the test line.
static void note_input(menu_screen *s)
{
    if (sdl_last_pad != 0)
        data_of(s)->last = sdl_last_pad;
}

static int pad_row_key(menu_screen *s, int key)
{
    note_input(s);
    const int pad = s->selection - 1;
    if (data_of(s)->pads == 0)
        return MENU_STAY;
    // NOBODY, PLAYER 1 .. PLAYER 4 round and round.
    int p = pad_player(pad);
    if (key == MENU_KEY_RIGHT || key == MENU_KEY_RETURN)
        p = p >= PLAYERS_MAX - 1 ? -1 : p + 1;
    else if (key == MENU_KEY_LEFT)
        p = p < 0 ? PLAYERS_MAX - 1 : p - 1;
    pad_set_player(pad, p);
    return MENU_STAY;
}

static int define_row_key(menu_screen *s, int key)
{
    note_input(s);
    controllers_data *d = data_of(s);
    if (key == MENU_KEY_RIGHT)
        d->player = (d->player + 1) % PLAYERS_MAX;
    else if (key == MENU_KEY_LEFT)
        d->player = (d->player + PLAYERS_MAX - 1) % PLAYERS_MAX;
    else if (key == MENU_KEY_RETURN)
        menu_show_player_keys(d->player);
    return MENU_STAY;
}

static int rescan_row_key(menu_screen *s, int key)
{
    note_input(s);
    if (key == MENU_KEY_RETURN) {
        pads_rescan();
        data_of(s)->rescanned = 1;
        return MENU_LEAVE;  // the screen is built again with the pads now found
    }
    return MENU_STAY;
}

static int back_row_key(menu_screen *s, int)
{
    note_input(s);
    return MENU_STAY;
}

static void controllers_test_line(menu_screen *s)
{
    const controllers_data *d = data_of(s);
    char line[MENU_TEXT_MAX];
    if (d->last == 0) {
        snprintf(line, sizeof line, "PRESS A PAD INPUT TO TEST IT");
    } else {
        static const char *const what[CONTROLS] = {"UP", "RIGHT", "DOWN", "LEFT", "DIG", "PREVIOUS ITEM", "NEXT ITEM"};
        const int control = pad_layout_control(d->last);
        const int p = pad_player(pad_code_pad(d->last));
        if (p >= 0 && control >= 0 && control < CONTROLS)
            snprintf(line, sizeof line, "%s: PLAYER %d %s", sdl_input_name(d->last), p + 1, what[control]);
        else if (control == PAD_LAYOUT_MENU)
            snprintf(line, sizeof line, "%s: BACK TO MENU", sdl_input_name(d->last));
        else
            snprintf(line, sizeof line, "%s", sdl_input_name(d->last));
    }
    text_write(line, menu_screen_w() / 2, menu_screen_h() - 64, 3, 0);
}

// One showing of the screen; 1 when it is to be shown again (after a look
// for pads).
static int controllers_once(int *player, int *last)
{
    controllers_data d = {};
    d.pads = sdl_joystick_count();
    d.player = *player;
    d.last = *last;
    menu_row rows[CONTROLLER_ROWS];
    int n = 0;
    rows[n++] = {"CONTROLLERS", nullptr, nullptr};
    for (int i = 0; i < (d.pads > 0 ? d.pads : 1); i++)
        rows[n++] = {nullptr, pad_row_text, pad_row_key};
    rows[n++] = {nullptr, define_row_text, define_row_key};
    rows[n++] = {"LOOK FOR PADS", nullptr, rescan_row_key};
    rows[n] = {"BACK", nullptr, back_row_key};

    menu_screen s = menu_screen_with(rows, n, n, menu_fitted_base(n), 8);
    s.data = &d;
    s.draw_extra = controllers_test_line;
    menu_run(&s);
    *player = d.player;
    *last = d.last;
    return d.rescanned;
}

void menu_show_controllers()
{
    int player = 0, last = 0;
    while (controllers_once(&player, &last)) {
    }
}
