// Matches: the STYLE switch and, with STYLE MODERN, a mappack played as a
// match. Level wins, diamonds, deaths, bombs and time are counted for every
// seat; after each level a result is handed to the screen, and the match
// may end early when a seat has the level wins its length asks for.
//
// With STYLE CLASSIC (the default) nothing here acts: the hooks below are
// never called and the game is the plain one.
#ifndef KORVADEL_MATCH_H
#define KORVADEL_MATCH_H

struct world;

#include "engine/player.h"

// The settings (engine/extras_table.h): style=classic|modern and
// match_length=mappack|first_to_3|first_to_5.
bool match_modern();
int match_wins_needed();  // 0: the whole mappack

// The seats' counts over the running match.
struct match_seat {
    int wins;
    int diamonds;
    int deaths;
    int bombs;
    int ticks;
};

// What a level ended with, for the result box.
struct match_level_result {
    int winner;     // the seat that left first, -1 when nobody was left
    int ticks;      // the level's play time
    int players;
    int mode;
    struct row {
        char name[64];
        int diamonds;  // collected in the level
        int score;     // the level's score
        int total;
        int dead;      // 1: died in the level
        int ticks;     // the level's play time, or until the seat died
        int cpu;       // 1: a computer seat
    } rows[PLAYERS_MAX];
};

extern match_seat match_seats[PLAYERS_MAX];
extern match_level_result match_last;

// The screen's part, set by the game: the level's result shown until a
// player goes on (null: nothing shown); the moment that shows how the last
// player died, before the level is loaded again.
extern void (*match_show_result)(const match_level_result &result);
extern void (*match_show_death)();

// 1 while a game on this machine alone runs (the game's start sets it);
// in a network game match_net_game is MATCH_NET_HOST or MATCH_NET_JOINER
// (the network game sets it). The hooks act only then, and only with STYLE
// MODERN. A network game plays the whole mappack (its machines load the
// same levels whatever their own settings say), and its host's press ends
// the result box.
extern int match_local_game;
enum { MATCH_NET_NONE = 0, MATCH_NET_HOST = 1, MATCH_NET_JOINER = 2 };
extern int match_net_game;
// A joiner's result box stays up while it waits for the host to go on,
// until the next level's curtain opens (the network game's display asks).
extern int match_result_held;

// A new match: every count at zero.
void match_start();
// After every tick of the game world that went on: deaths and bombs laid.
void match_tick_seen(const world &w);
// Ticks of play of the running level (from the end of the opening freeze),
// counting the tick running now.
int match_level_ticks(const world &w);
// A seat left through the exit: the win counted, the result shown and, in
// SPEEDRUN, the time entered in the level's times table. Before the next
// level is loaded.
void match_level_finished(const world &w, int p);
// Nobody is left: the deaths counted, the moment of the death and the
// result shown. Before the level is loaded again.
void match_level_lost(const world &w);
// 1 when a seat has the wins the match needs (never for the whole mappack).
int match_over(const world &w);
// The seats in podium order: most level wins, then the highest total.
void match_podium(const world &w, int order[PLAYERS_MAX], int players);

#endif
