// The NETWORK screen of the browser build: a page cannot send the game's
// UDP packets, so the screen says so and goes back.
#include "ui/menu.h"
#include "ui/menu_network.h"

std::string (*menu_network_play)() = nullptr;
char network_lobby_rows[NETWORK_LOBBY_ROWS][96];

const char *menu_network_note() { return "NOT AVAILABLE IN THE BROWSER"; }

static const menu_row browser_network_rows[] = {
    {"NETWORK", nullptr, nullptr},
    {"NETWORK PLAY IS NOT AVAILABLE", nullptr, nullptr},
    {"IN THE BROWSER", nullptr, nullptr},
    {"BACK", nullptr, nullptr},
};

void menu_show_network()
{
    menu_screen s = menu_screen_with(browser_network_rows, 3, 3, 120, 32);
    menu_run(&s);
}
