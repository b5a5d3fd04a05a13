// Loading a level of the current mappack and placing the players.
#ifndef KORVADEL_LEVEL_START_H
#define KORVADEL_LEVEL_START_H

#include <string>

struct world;

// Loads level (w.level + step) of the menu's mappack into w, or closes the
// mappack when it is missing. False when the level cannot be played: w
// fails (w.error, world.h) with the lines the game prints before it ends
// with status 1, and a failed w starts no level.
bool game_level_load_relative(world &w, int step);
// next_music, then the next level.
bool game_level_load_next(world &w);
// The same level again.
bool game_level_reload(world &w);
// The checks after a level file has been read: a map and a diamond count.
// False with the message in error (one line, as the game prints it before
// it exits with status 1) when one fails.
bool game_level_check_read(const world &w, std::string &error);
// The checks a level start makes of the entries read (how many there are
// against the most a level holds and the players); false with the message
// in error the same way.
bool game_level_check_entries(const world &w, std::string &error);

#endif
