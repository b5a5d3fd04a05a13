// The settings of matches (engine/extras_table.h: style, match_length).
#include "engine/extras.h"
#include "engine/match.h"

bool match_modern() { return extras_get(setting::style) == 1; }

int match_wins_needed()
{
    switch (extras_get(setting::match_length)) {
    case 1: return 3;
    case 2: return 5;
    default: return 0;
    }
}
