// The level file reader: the parameter loop and the map reader.
#ifndef KORVADEL_LEVEL_FILE_H
#define KORVADEL_LEVEL_FILE_H

#include <cstdio>
#include <string>

struct world;

// Reads parameter lines ("level", "diamonds", "leveldesigner") from f into
// w; a "level" line runs the map reader on the lines that follow. The
// caller closes f. True when the level was taken; false on a
// refusal, with its message in error (one line ending in a line feed: the
// game prints it on stderr and exits with status 1). The lines the reader
// only warns about go to stderr, or to *warnings when given; a read error
// names the file by file_name ("level file" when not given).
bool game_level_read_params(world &w, FILE *f, std::string &error, std::string *warnings = nullptr,
                            const char *file_name = nullptr);

// Most bytes of warnings a caller collects from one read; the rest are
// dropped.
#define LEVEL_WARNINGS_MAX (256 * 1024)

// Reads the map rows that follow a "level" line into the grid; as above.
bool game_level_read_map(world &w, FILE *f, std::string &error, std::string *warnings = nullptr,
                         const char *file_name = nullptr);

// Most entries a level may hold, and most teleporters of one map (100 in
// RACE mode, where the copies are stored 100 records apart).
#define LEVEL_ENTRIES_MAX 100
#define LEVEL_TELEPORTERS_MAX 1000
#define LEVEL_RACE_TELEPORTERS_MAX 100
#define LEVEL_RACE_WIDTH_MAX 128

// The data-relative path of level number of a mappack, as the game names
// its level files: "levels/PACK/levelN.lev".
std::string level_file_path(const std::string &pack, long long number);
// The file name alone: "levelN.lev".
std::string level_file_name(long long number);
// N of a name "levelN.lev" the game loads (N from 1, no leading zero, at
// most nine digits); 0 for any other name.
int level_file_number(const std::string &name);

// Opens the data-relative level file for reading (no line-end translation);
// nullptr when it is missing or not a regular file (a directory named like a
// level is no level), with *failure (when given) the line that says so: the
// file and the system's reason ("data/levels/x/level1.lev: Permission
// denied\n"). *path (when given) is the file's path as opened, which the
// reader names in a read error.
FILE *level_file_open(const char *relative, std::string *failure = nullptr, std::string *path = nullptr);

#endif
