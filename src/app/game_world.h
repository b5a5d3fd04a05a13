// The world the game plays and shows. The app starts its levels and runs
// its ticks; the screens draw it, and the network's play and the tools'
// games run on it. The engine holds none: it is handed this one.
#ifndef KORVADEL_APP_GAME_WORLD_H
#define KORVADEL_APP_GAME_WORLD_H

#include "engine/world.h"

inline world game_world;

#endif
