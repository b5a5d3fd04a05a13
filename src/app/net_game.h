// A network game in the window, from the host's start back to the lobby.
#ifndef KORVADEL_NET_GAME_H
#define KORVADEL_NET_GAME_H

#include <string>

// Plays the game the session has started; returns why it ended (empty when
// the mappack was played through).
std::string net_game_play();

#endif
