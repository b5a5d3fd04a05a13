// Helpers for the level tests: read a level text or fixture through the
// parameter loop, and set up the menu choices the loader reads.
#ifndef KORVADEL_TEST_LEVELS_SUPPORT_H
#define KORVADEL_TEST_LEVELS_SUPPORT_H

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/level_format/level_file.h"
#include "engine/menu_state.h"
#include "engine/world.h"
#include "support/test_dirs.h"

// Mode and players for the next read (the world's mode) and the next level
// start (the menu's, which the start gives the world); debug and cheats off.
inline void levels_setup(int mode, int players)
{
    configfile_set_switches(0, 0, 0, 0);
    setMenuGamemodeID(mode);
    game_world.mode_ID = mode;
    game_world.players_num = players;
    game_world.level = 1;
    game_world.diamonds = -1;
}

// Reads f as a level start does and closes it: a refusal is printed and
// ends the process with status 1 (the death tests look at both).
inline void read_or_exit(FILE *f)
{
    std::string error;
    const bool read = game_level_read_params(game_world, f, error);
    fclose(f);
    if (!read) {
        fputs(error.c_str(), stderr);
        exit(1);
    }
}

// Runs the parameter loop over the bytes of text (NULs included).
inline void read_level_text(const std::string &text)
{
    std::string copy = text;
    FILE *f = copy.empty() ? fopen("/dev/null", "rb") : fmemopen(&copy[0], copy.size(), "rb");
    if (f == nullptr)
        abort();
    read_or_exit(f);
}

inline std::string fixture_path(const std::string &name)
{
    return std::string(LEVELS_FIXTURES) + "/" + name;
}

inline void read_fixture(const std::string &name)
{
    FILE *f = fopen(fixture_path(name).c_str(), "rb");
    if (f == nullptr)
        abort();
    read_or_exit(f);
}

// A small valid map with four entries and one exit, with cell (2, 2) set to c.
inline std::string map_with_cell(const std::string &c)
{
    return "diamonds 1\nlevel 1\n#######\n#EEEEX#\n#." + c + "...#\n#######\n";
}

#endif
