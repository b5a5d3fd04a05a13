// Level files and mappack folders for the editor: bounded reading, atomic
// writing, the mappacks below data/levels and the next free level number.
#ifndef KORVADEL_EDITOR_LEVEL_FILES_H
#define KORVADEL_EDITOR_LEVEL_FILES_H

#include <string>
#include <vector>

// Reads a whole regular file of at most max bytes; false with a one-line
// reason otherwise.
bool read_file_bounded(const std::string &path, size_t max, std::string *bytes, std::string *error);
// Writes through a temporary file renamed over the old one.
bool write_file_atomic(const std::string &path, const std::string &bytes, std::string *error);
bool file_exists(const std::string &path);
bool dir_exists(const std::string &path);

// The mappack folders below levels_dir, sorted byte by byte as the menu
// sorts them.
std::vector<std::string> list_mappacks(const std::string &levels_dir);
// The numbers N of the files levelN.lev in a mappack folder, ascending.
std::vector<int> list_levels(const std::string &pack_dir);
// The lowest N from 1 up that has no levelN.lev (the game plays up to the
// first gap, so this is the level that comes next).
int next_free_level(const std::string &pack_dir);
std::string level_path(const std::string &pack_dir, int n);
// The number N of a path ending in "levelN.lev", else 0.
int level_number_of_path(const std::string &path);

// A mappack name the game lists and the editor creates: 1 to
// MAPPACK_NAME_MAX of letters,
// digits, '-', '_' and '.', not starting with '.'.
bool mappack_name_ok(const std::string &name);
bool create_mappack(const std::string &levels_dir, const std::string &name, std::string *error);

#endif
