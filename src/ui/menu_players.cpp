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

struct players_data {
    int saved;  // 1: the file holds what is shown, -1: the last save failed
};

void seat_text(menu_screen *s, char *out, int size)
{
    int p = s->row - 1;
    char value[32];
    extras_format_value(extras_on_row(EXTRAS_ON_PLAYERS, s->row), value, sizeof value);
    snprintf(out, (size_t)size, "%d %s: %s", p + 1, player_get_name(p), value);
}

int seat_key(menu_screen *s, int key)
{
    int direction = key == MENU_KEY_LEFT ? -1 : (key == MENU_KEY_RIGHT || key == MENU_KEY_RETURN ? 1 : 0);
    if (direction != 0) {
        extras_step(extras_on_row(EXTRAS_ON_PLAYERS, s->selection), direction);
        ((players_data *)s->data)->saved = 0;
    }
    return MENU_STAY;
}

void save_text(menu_screen *s, char *out, int size)
{
    snprintf(out, (size_t)size, "%s", menu_save_word(((const players_data *)s->data)->saved));
}

int save_key(menu_screen *s, int key)
{
    if (key == MENU_KEY_RETURN)
        ((players_data *)s->data)->saved = extras_save() == 0 ? 1 : -1;
    return MENU_STAY;
}

// Every row shows the seats' help line: it is about the screen as a whole.
void draw_note(menu_screen *)
{
    text_write(extras_help_of(setting::computer_seat.first), menu_screen_w() / 2, menu_screen_h() - 64, 3, 0);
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
