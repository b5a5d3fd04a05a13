// The end of the game when its world failed (a level it cannot start, a
// player lost from the records): the world's lines on stderr, status 1.
#ifndef KORVADEL_APP_WORLD_FAILURE_H
#define KORVADEL_APP_WORLD_FAILURE_H

struct world;

// Ends the program with w's failure when w failed; else does nothing.
void app_end_if_failed(const world &w);

#endif
