// Loading a level of the current mappack and placing the players.
#ifndef KORVADEL_LEVEL_START_H
#define KORVADEL_LEVEL_START_H

#include <string>

// Loads level (game_world.level + step), or closes the mappack when it is missing.
void game_level_load_relative(int step);
// next_music, then the next level.
void game_level_load_next();
// The same level again.
void game_level_reload();
// The checks after a level file has been read: a map and a diamond count.
// False with the message in error (one line, as the game prints it before
// it exits with status 1) when one fails.
bool game_level_check_read(std::string &error);
// The checks a level start makes of the entries read (how many there are
// against the most a level holds and the players); false with the message
// in error the same way.
bool game_level_check_entries(std::string &error);

#endif
