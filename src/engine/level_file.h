// The level file reader: the parameter loop and the map reader.
#ifndef KORVADEL_LEVEL_FILE_H
#define KORVADEL_LEVEL_FILE_H

#include <cstdio>

// Reads parameter lines ("level", "diamonds", "leveldesigner") from f; a
// "level" line runs the map reader on the lines that follow.
void game_level_read_params(FILE *f);

// Reads the map rows that follow a "level" line into the grid.
void game_level_read_map(FILE *f);

#endif
