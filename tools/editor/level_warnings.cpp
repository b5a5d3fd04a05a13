// The editor's warnings about a level; see level_warnings.h.
#include "level_warnings.h"

// Counts entries, exits and teleporter digits in one pass over the map, then tests those counts,
// the size and the header without stopping early, so an empty map also gets the entry and exit
// warnings.
std::vector<std::string> level_warnings(const edit_model &model)
{
    std::vector<std::string> warnings;
    const int w = model.width(), h = model.height();
    int entries = 0, exits = 0, teleporters = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            char c = model.at(x, y);
            // In a 3 x 3 map only (1, 1) is inside; an 'E' on the edge is not counted, but exits
            // and teleporters there are.
            bool inside = x > 0 && y > 0 && x < w - 1 && y < h - 1;
            if (c == 'E' && inside)
                entries++;
            if (c == 'X')
                exits++;
            if (c >= '0' && c <= '9')
                teleporters++;
        }
    if (w < 1 || h < 1)
        warnings.push_back("NO MAP YET: GIVE IT A WIDTH AND HEIGHT");
    if (entries < 4)
        warnings.push_back(std::to_string(entries) + " ENTRIES INSIDE THE BORDER, FOUR PLAYERS NEED FOUR");
    if (exits < 1)
        warnings.push_back("NO EXIT");
    const doc_header &header = model.doc().header;
    if (!header.has_diamonds)
        warnings.push_back("NO DIAMONDS LINE: THE GAME REFUSES THE LEVEL");
    else if (header.diamonds == 0)
        warnings.push_back("DIAMONDS 0: EVERY EXIT IS OPEN FROM THE START");
    // No game mode is known here, so the RACE limits are tested for every level; exactly 128
    // columns pass.
    if (w > 128)
        warnings.push_back("RACE: " + std::to_string(w) + " COLUMNS, A TRACK HAS AT MOST 128");
    if (teleporters > 100)
        warnings.push_back("RACE: " + std::to_string(teleporters) + " TELEPORTERS, A TRACK HAS AT MOST 100");
    return warnings;
}
