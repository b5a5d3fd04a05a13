// The PLAYERS screen, reached from the EXTRAS screen: who plays each of the
// four seats, a person or the computer at a strength (Left / Right or Return
// change it), SAVE to write the extras file and BACK. The main menu's player
// count still says how many seats play.
#include "ui/menu.h"

#include <cstdio>

#include "engine/computer/computer.h"
#include "engine/extras.h"
#include "engine/player.h"
#include "platform/sdl_video.h"
#include "ui/text.h"

namespace {

const char *const seat_keys[PLAYERS_MAX] = {"computer_p1", "computer_p2", "computer_p3", "computer_p4"};

struct players_data {
    int saved;  // 1: the file holds what is shown
};

void seat_text(menu_screen *s, char *out, int size)
{
    int p = s->row - 1;
    char value[32];
    extras_format_value(extras_find(seat_keys[p]), value, sizeof value);
    snprintf(out, (size_t)size, "%d %s: %s", p + 1, player_get_name(p), value);
}

int seat_key(menu_screen *s, int key)
{
    int direction = key == MENU_KEY_LEFT ? -1 : (key == MENU_KEY_RIGHT || key == MENU_KEY_RETURN ? 1 : 0);
    if (direction != 0) {
        extras_step(extras_find(seat_keys[s->selection - 1]), direction);
        ((players_data *)s->data)->saved = 0;
    }
    return MENU_STAY;
}

void save_text(menu_screen *s, char *out, int size)
{
    snprintf(out, (size_t)size, "%s", ((const players_data *)s->data)->saved ? "SAVED" : "SAVE");
}

int save_key(menu_screen *s, int key)
{
    if (key == MENU_KEY_RETURN)
        ((players_data *)s->data)->saved = extras_save() == 0;
    return MENU_STAY;
}

void draw_note(menu_screen *)
{
    text_write("THE MAIN MENU SAYS HOW MANY PLAY", menu_screen_w() / 2, menu_screen_h() - 64, 3, 0);
}

}  // namespace

void menu_show_players()
{
    players_data d = {};
    const menu_row rows[] = {
        {"PLAYERS", nullptr, nullptr},
        {nullptr, seat_text, seat_key},
        {nullptr, seat_text, seat_key},
        {nullptr, seat_text, seat_key},
        {nullptr, seat_text, seat_key},
        {nullptr, save_text, save_key},
        {"BACK", nullptr, nullptr},
    };
    menu_screen s = menu_screen_with(rows, 6, 6, 180, 8);
    s.data = &d;
    s.draw_extra = draw_note;
    menu_run(&s);
}
