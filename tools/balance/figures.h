// What korvadel-balance measures of a level: the games it plays for each
// mode and the figures it draws from them (docs/balance.md says what each
// one means).
#ifndef KORVADEL_BALANCE_FIGURES_H
#define KORVADEL_BALANCE_FIGURES_H

#include <string>
#include <vector>

#include "game.h"

struct balance_level {
    std::string path;   // as given (the level file)
    std::string pack;   // its mappack's name
    int level = 1;      // its number in the mappack
    std::string scratch_pack;  // the mappack of the scratch copy it is played in, as level 1
    std::string tape_dir;  // where its planned tapes would be, "" for none
    std::vector<int> modes;  // the modes it is played in
    int taped_players[5] = {0, 0, 0, 0, 0};  // per mode, a bit for each player count with a planned tape
    std::string hash;        // of the level file, as a tape has it (16 hex digits)
    std::vector<std::pair<int, int>> entries;  // (column, row) of each entry, in reading order
    // Per mode and entry, seeds whose level start puts a lone player there.
    std::vector<std::vector<uint32_t>> entry_seeds[5];
};

// Games of each kind, per level and mode.
struct balance_counts {
    int games = 10;     // alone per strength, four HARD, four NORMAL, two HARD in COOP
    int entry_games = 2;  // HARD alone from each entry
    // The same in BOMBERDASH, where a lone game varies most (a blasted brick
    // leaves a diamond or an item at random): half the games of a kind.
    int bomber_entry_games = 5;
    int probes_per_entry = 8;  // level starts tried per entry to find seeds that start there
    bool checked_only = false;  // only the games whose figures a threshold reads (the quick check)
};

struct strength_figures {
    int games = 0, wins = 0;
    int median_ticks = -1;  // of the won games, -1 when none was won
};

struct mode_figures {
    int mode = 0;
    strength_figures alone[5];  // by computer_strength, 1 to 4
    int tape_ticks = -1;        // the planned tape alone, -1 when there is none
    double hard_to_tape = -1;   // HARD's median over the tape's ticks
    bool entries_measured = false;
    std::vector<int> entry_ticks;  // HARD alone from each entry (RACE: each copy), median; -1 never won
    double entry_spread = -1;   // (slowest - fastest) / fastest, in %; -1 when an entry never won
    bool four_measured = false;
    int four_decided = 0, top_seat = -1, top_wins = 0;  // four HARD players
    double top_share = -1;      // top_wins / four_decided, in %
    int normal_games = 0, normal_median_ticks = 0;      // four NORMAL players
    double deaths_per_game = 0, death_games = 0, bombs_per_game = 0, contact = 0;  // death_games, contact in %
    bool pair_measured = false;
    strength_figures pair;      // two HARD players in COOP
};

struct level_figures {
    balance_level level;
    int width = 0, height = 0, diamonds = 0;
    std::vector<mode_figures> modes;
    std::vector<std::string> violations;  // thresholds it misses (balance_check)
    bool checked = false;
};

// Level starts that find, per level and mode, seeds starting a lone player
// at each entry (where the loader puts a player is the level seed's
// choice); balance_take_probes keeps them in the levels.
std::vector<balance_game> balance_probes(const std::vector<balance_level> &levels, const balance_counts &counts);
void balance_take_probes(std::vector<balance_level> &levels, const balance_counts &counts,
                         const std::vector<balance_result> &results);

// The games to play for the levels in their modes, in a fixed order.
std::vector<balance_game> balance_plan(const std::vector<balance_level> &levels, const balance_counts &counts);

// The figures from the results of the planned games (same order).
std::vector<level_figures> balance_figures(const std::vector<balance_level> &levels, const balance_counts &counts,
                                           const std::vector<balance_result> &results);

// The mode a level is judged in first: BOMBERDASH or RACE when it has a
// planned tape of them, else VERSUS.
int balance_level_main_mode(const balance_level &l);

const char *balance_mode_name(int mode);
int balance_mode_of(const std::string &name);

// The report: a table per level and each pack's curve, or one JSON object
// per level and line.
std::string balance_text(const std::vector<level_figures> &figures);
std::string balance_json(const level_figures &f);

#endif
