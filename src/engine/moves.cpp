// The moves of the running tick; see moves.h.
#include "engine/moves.h"

moves_state moves_now;

void moves_clear()
{
    moves_now.n = 0;
    moves_now.over = 0;
}

int moves_count() { return moves_now.n; }
const move_record *moves_list() { return moves_now.list; }
int moves_dropped() { return moves_now.over; }
