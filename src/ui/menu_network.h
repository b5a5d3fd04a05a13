// The NETWORK screen (from the extras screen): host a game on a port or
// join one by address and port, then the lobby, where the host chooses
// mappack, mode and level and starts, and the joiners see the choice.
#ifndef KORVADEL_MENU_NETWORK_H
#define KORVADEL_MENU_NETWORK_H

#include <string>

void menu_show_network();

// Plays the network game the session has just started and comes back when
// it ended there; what it returns is shown in the lobby (why it ended).
// Set by the game (app/net_game.cpp); null where there is no game to play.
extern std::string (*menu_network_play)();

// What the last host, join or game said (shown at the foot of the screen).
const char *menu_network_note();

// The row texts of the lobby as the last pass drew them (tests, tools).
#define NETWORK_LOBBY_ROWS 12
extern char network_lobby_rows[NETWORK_LOBBY_ROWS][96];

#endif
