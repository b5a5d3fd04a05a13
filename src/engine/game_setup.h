// A game set up from outside the menus (a tape played back, a network
// game): mappack, mode, seats, names and the rule switches as it says,
// and afterwards the settings of before given back.
#ifndef KORVADEL_GAME_SETUP_H
#define KORVADEL_GAME_SETUP_H

struct world;

#include <cstdint>
#include <string>

#include "engine/player.h"

struct game_setup_saved {
    bool saved = false;
    uint32_t (*seed_source)() = nullptr;
    int debug = 0, cheats = 0, hidmenu = 0, godmode = 0;
    int mappack = 0, mode = 0, players = 1;
    std::string names[PLAYERS_MAX];
    int seats[PLAYERS_MAX] = {0, 0, 0, 0};  // who played each seat (engine/computer)
};

// Takes the settings a setup changes, unless s already holds them.
void game_setup_save(const world &w, game_setup_saved &s);
// Sets the game up: the menu's mappack id and mode, the seats and their
// names, cheats and god mode and the seats the computer played from
// switches (tape_switch bits; a seat it played shows as the computer's).
void game_setup_apply(world &w, const game_setup_saved &s, int mappack, int mode, int players,
                      const std::string names[PLAYERS_MAX], int switches);
// Gives the saved settings back; s is empty again.
void game_setup_restore(world &w, game_setup_saved &s);

#endif
