// Foresight of falling things and monsters for the computer players' view.
#ifndef KORVADEL_COMPUTER_PREDICT_H
#define KORVADEL_COMPUTER_PREDICT_H

#include "engine/computer/view.h"

// Follows the view's rectangle ticks ahead and sets the lethal bits of what
// falls and of the deadly monsters (the view's codes and bombs must be set).
void view_predict(computer_view &v, int ticks);

// Marks the zone: the free cells a deadly monster can walk to and the cells
// beside them.
void view_monster_zone(computer_view &v);

// Sets the lethal and blast bits of every lit bomb in the view (and of the
// bombs their blasts set off).
void view_blasts(computer_view &v);

#endif
