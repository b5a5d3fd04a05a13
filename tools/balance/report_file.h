// The committed balance report (tests/levels/balance.json): whether it has
// a line for each level, made of the level as it is now, inside the
// thresholds.
#ifndef KORVADEL_BALANCE_REPORT_FILE_H
#define KORVADEL_BALANCE_REPORT_FILE_H

#include <string>
#include <vector>

#include "figures.h"

// One line per problem: a level without a line, a line of an older level
// (another hash), a line without its threshold check, a file that cannot be
// read; with inside, also a line outside the thresholds.
std::vector<std::string> balance_report_problems(const std::string &path, const std::vector<balance_level> &levels,
                                                 bool inside);

#endif
