// A tape: one played level as its start (mappack, level, the level file's
// hash, mode, players, names, switches, seed and what carried over from the
// level before), the input of every tick, a world checksum every 50 ticks
// and its end (why, when, the scores and the final checksum). The file
// layout is in docs/tapes.md; readers trust nothing in a file.
#ifndef KORVADEL_TAPE_H
#define KORVADEL_TAPE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/player.h"

#define TAPE_MAGIC "KORVTAPE"
// Version 1 tapes carry world checksums of version 1, version 2 tapes of
// version 2 (engine/world_hash.h); the layout is the same.
#define TAPE_VERSION 2
#define TAPE_CHECKPOINT_TICKS 50
// Most bytes a tape file may have (about 60 hours of play).
#define TAPE_FILE_MAX (64u * 1024u * 1024u)

// Why a level ended.
enum tape_end_reason {
    TAPE_END_NONE = 0,   // still running
    TAPE_END_EXIT = 1,   // a player walked into an open exit
    TAPE_END_DEAD = 2,   // nobody was left
    TAPE_END_F9 = 3,     // back a level
    TAPE_END_F10 = 4,    // on a level
    TAPE_END_F11 = 5,    // the level started over
    TAPE_END_MENU = 6,   // back to the menu
};
#define TAPE_END_LAST TAPE_END_MENU

// The name of a reason ("exit", "dead", "F9", ...).
const char *tape_end_name(int reason);

// Switches of a game that change the rules.
enum tape_switch {
    TAPE_CHEATS = 1 << 0,
    TAPE_GODMODE = 1 << 1,
    TAPE_COMPUTER_SEATS = 15 << 2,  // bit 2 + p: the computer played seat p
};
#define TAPE_COMPUTER_SEAT(p) (1 << (2 + (p)))

struct tape_checkpoint {
    uint32_t tick;  // after this many ticks
    uint64_t checksum;
};

struct tape_player_end {
    int32_t score;        // the level score
    int32_t total_score;  // the total after the level
    uint8_t success;      // the player's exit was open
};

struct tape {
    // The version of its world checksums (and so of its file).
    uint8_t checksum_version = TAPE_VERSION;
    // Start.
    std::string mappack;
    uint32_t level = 0;
    uint64_t level_hash = 0;
    uint8_t mode = 0;
    uint8_t players = 1;
    std::string names[PLAYERS_MAX];
    uint8_t switches = 0;  // tape_switch
    uint32_t seed = 0;
    // What the level start carried over and how the first tick began.
    int32_t start_totals[PLAYERS_MAX] = {0, 0, 0, 0};
    uint8_t start_speedrun_set = 0;
    uint8_t start_restart = 1;  // the loop passed its restart point before tick 1
    uint8_t start_begin = 1;    // the tick's opening steps ran before tick 1's input
    // Play.
    std::vector<tick_input> ticks;
    std::vector<tape_checkpoint> checkpoints;
    // End.
    uint8_t end_reason = TAPE_END_NONE;
    uint8_t end_begin = 0;  // the next tick's opening steps ran before the end
    tape_player_end ends[PLAYERS_MAX] = {};
    uint64_t end_checksum = 0;
};

// The file bytes of a finished tape.
std::vector<unsigned char> tape_encode(const tape &t);

// Reads a tape from bytes; on failure returns 0 and a short reason in why
// ("truncated", "wrong magic", ...).
int tape_decode(const unsigned char *bytes, size_t n, tape *out, std::string *why);

// Reads the file at path (not data-relative); 0 and a reason on failure.
int tape_read_file(const char *path, tape *out, std::string *why);

// Writes the tape atomically to path (not data-relative); 0 on success.
int tape_write_file(const char *path, const tape &t);

// The 64-bit hash the tapes give a level file's bytes; 0 and a reason when
// the file cannot be read.
int tape_hash_file(const char *path, uint64_t *hash, std::string *why);

#endif
