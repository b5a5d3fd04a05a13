// The boxes of a match with STYLE MODERN: the level result, the podium at
// the match's end, the pause box and the help screen. The draw functions
// draw over whatever the screen shows, without flipping; the show functions
// draw, flip and wait for the key that ends them.
#ifndef KORVADEL_MATCH_SCREENS_H
#define KORVADEL_MATCH_SCREENS_H

#include "engine/match.h"

void result_box_draw(const match_level_result &r);
void podium_draw();
void pause_box_draw();
void help_draw();

// Waits for a player's dig key (or Return, a pad's first button); Escape
// asks whether to go back to the menu. 1 when the answer was yes. The
// waits take their keys as the menus do (menu_get_key).
int match_wait_go_on(void (*redraw)());
// The result box until a player goes on; a yes to the menu question is
// kept for the play loop (match_screens_leave).
void show_result_box(const match_level_result &r);
// The moment of a death: the world as the tick left it, for about a second.
void show_death_moment();
// The podium until a player goes on; 1 (the mappack is over either way).
int show_podium();
// The pause box and the help screen, until any key.
void show_pause_box();
void show_help();

// In play, between two ticks of a local game with STYLE MODERN: the help
// screen after F1, the pause box after P; 1 when one was shown.
int match_pause_or_help();

// 1 after the menu question in a result box was answered yes; the play
// loop leaves for the menu and clears it.
extern int match_screens_leave;

// Hands the engine's match hooks their screens (the game calls it once).
void match_screens_install();

#endif
