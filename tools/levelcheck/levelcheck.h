// Checking level files and mappack directories: every level is read by the
// game's own loader, once per game mode and number of players, so whatever
// the game would refuse or warn about is reported as one line naming the
// file. The loader returns its refusals and warnings, so the checker reads
// every level in its own process.
#ifndef KORVADEL_LEVELCHECK_H
#define KORVADEL_LEVELCHECK_H

#include <string>
#include <vector>

// Most bytes of a level file the checker reads as text for its own checks.
#define LEVELCHECK_TEXT_LIMIT (16 * 1024 * 1024)
// Report lines kept per level file; the rest are counted in one last line.
#define LEVELCHECK_MAX_LINES_PER_FILE 40

// The report lines for one level file, each starting with path and ": ".
// level_number is the number the game would load it as (it appears in the
// game's messages).
std::vector<std::string> check_level_file(const std::string &path, int level_number);

// The report lines for a mappack directory: every "level<N>.lev" in it, and
// the numbering (a missing level 1, gaps, names the game never reads).
std::vector<std::string> check_mappack_dir(const std::string &dir);

// The level number of a file name "level<N>.lev" (N without leading zeros,
// 1 or more), or 0 when the name is not one the game reads.
int level_number_of_name(const std::string &name);

// Makes a text printable on one line: control and non-ASCII bytes become \xNN.
std::string printable(const std::string &text);

#endif
