// The boxes of a running game: the end-of-mappack score and the question
// whether to go back to the menu.
#ifndef KORVADEL_ENDSCREENS_H
#define KORVADEL_ENDSCREENS_H

// The end-score box with the players' totals, best first, drawn on the
// screen without flipping (show_endscore draws it, then waits for a key).
void endscore_draw();
// Draws the end-score box, waits for a key; 1 when left with Return.
int show_endscore();

// The play loop on Escape: 1 when the player confirmed with Return.
int show_back_to_menu();
// The question's box, drawn but not shown.
void back_to_menu_draw();

// The key rule of both boxes: Return fades the music out and gives 1; any
// other key clears the keyboard state and gives 0.
int endscreen_answer(int key);

#endif
