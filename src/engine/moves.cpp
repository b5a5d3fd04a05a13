// The moves of the running tick; see moves.h.
#include "engine/moves.h"

static move_record moves[MOVES_MAX];
static int moves_n = 0;
static int moves_over = 0;

void moves_clear()
{
    moves_n = 0;
    moves_over = 0;
}

void moves_note(int fx, int fy, int tx, int ty, int what)
{
    if (moves_n >= MOVES_MAX) {
        moves_over++;
        return;
    }
    moves[moves_n++] = {(short)fx, (short)fy, (short)tx, (short)ty, what};
}

int moves_count() { return moves_n; }
const move_record *moves_list() { return moves; }
int moves_dropped() { return moves_over; }
