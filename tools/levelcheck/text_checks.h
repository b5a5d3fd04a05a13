// What the checker sees in a level file's text before the game reads it:
// map rows of unequal length, and header keys the game does not know.
#ifndef KORVADEL_LEVELCHECK_TEXT_CHECKS_H
#define KORVADEL_LEVELCHECK_TEXT_CHECKS_H

#include <string>
#include <vector>

// One line per map of the text whose rows differ in length, naming the
// rows that differ from the first (rows and lines counted from 1). Lines are
// read and trimmed the way the game reads them.
std::vector<std::string> check_map_rows(const std::string &text);

// The known header key closest to the key an unreadable header line starts
// with ("diamond 3" -> "diamonds"), or "" when none is close. *key gets the
// key found on the line.
std::string nearest_header_key(const std::string &line, std::string *key);

#endif
