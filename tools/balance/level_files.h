// The levels korvadel-balance is given, found on disk and copied into a
// scratch data/levels of its own, each as level 1 of a mappack of its own
// (so a level file needs no mappack around it, and nothing is written
// beside the originals).
#ifndef KORVADEL_BALANCE_LEVEL_FILES_H
#define KORVADEL_BALANCE_LEVEL_FILES_H

#include <string>
#include <vector>

#include "figures.h"

struct level_input {
    std::string path;
    std::string pack;  // the folder it is in
    int number = 1;    // from its name level<N>.lev, else 1
};

// A level file, or a mappack folder's level1.lev, level2.lev, ... up to
// the first missing number. 0 and a reason when there is nothing to play.
int balance_find_levels(const std::string &arg, std::vector<level_input> *out, std::string *why);

struct scratch_levels {
    std::vector<balance_level> levels;
    std::vector<std::string> texts;  // each level file's bytes
    std::string root;

    // Makes the scratch folder and goes into it (the games find their
    // data/levels there). tapes is where planned tapes are looked up; a
    // level is played in modes, or when that is empty in the modes of its
    // planned tapes (all five when it has none).
    // With own_names each level keeps its mappack's name and its number
    // (the levels before it are copied beside it), as a tape of it needs.
    int make(const std::vector<level_input> &inputs, const std::string &tapes, const std::vector<int> &modes,
             std::string *why, bool own_names = false);
    ~scratch_levels();

    // Size and diamonds of the level, and the planned tape of each mode.
    void describe(level_figures *f) const;
    // Whether any game of level k could be played.
    bool playable(size_t k, const std::vector<balance_result> &results, const std::vector<balance_game> &games) const;
};

#endif
