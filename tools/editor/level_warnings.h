// What the editor's WARNINGS box says about a level at once, without the
// checker: too few entries, no exit, a diamond count the game refuses or
// one that opens the exits from the start, a map too large for a RACE
// track.
#ifndef KORVADEL_EDITOR_LEVEL_WARNINGS_H
#define KORVADEL_EDITOR_LEVEL_WARNINGS_H

#include <string>
#include <vector>

#include "edit_model.h"

std::vector<std::string> level_warnings(const edit_model &model);

#endif
