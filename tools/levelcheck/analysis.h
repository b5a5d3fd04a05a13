// The checker's own look at a level the game's loader has just put into the
// world grid: entries, a reachable exit, enough reachable diamonds, teleporter
// pairs and the limits of a RACE track.
#ifndef KORVADEL_LEVELCHECK_ANALYSIS_H
#define KORVADEL_LEVELCHECK_ANALYSIS_H

#include <string>
#include <vector>

// Widest map the four RACE copies fit into, and most teleporters per copy.
#define RACE_MAX_COLUMNS 128
#define RACE_MAX_TELEPORTERS 100

struct analysis_finding {
    std::string kind;     // which check found it ("exit", "diamonds", ...)
    std::string message;  // one line, without the file name
};

struct analysis_result {
    std::vector<std::string> checked;        // every check that applied
    std::vector<analysis_finding> findings;  // what those checks found
};

// Checks the level now in the grid, loaded in game mode `mode` (the diamond
// target is the loaded world's diamonds). In RACE mode only the first of the
// four copies is looked at.
analysis_result analyse_loaded_level(int mode);

#endif
