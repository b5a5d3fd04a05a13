// What moved in the running tick, for the display: each rule that carries an
// object from one cell to the next notes (from, to, what) here. The rules
// never read it back, so it changes nothing in the game; the display uses
// it to draw things between their cells. Teleports, blasts and new objects
// are not moves. A fixed list: a tick with more moves than it holds keeps
// the first MOVES_MAX and counts the rest.
#ifndef KORVADEL_MOVES_H
#define KORVADEL_MOVES_H

#define MOVES_MAX 8192

struct move_record {
    short from_x, from_y;
    short to_x, to_y;
    int what;  // the object code written into the destination
};

// The list itself (moves.cpp); the rules note into it inline.
struct moves_state {
    move_record list[MOVES_MAX];
    int n;
    int over;
};
extern moves_state moves_now;

// The start of a tick's simulation: the list is emptied.
void moves_clear();
// A rule has carried `what` from (fx, fy) to (tx, ty) when `moved`, noted
// without a branch on it: otherwise the record is written past the end of
// the list and not counted.
inline void moves_note_if(bool moved, int fx, int fy, int tx, int ty, int what)
{
    if (moves_now.n < MOVES_MAX) {
        moves_now.list[moves_now.n] = {(short)fx, (short)fy, (short)tx, (short)ty, what};
        moves_now.n += (int)moved;
    } else {
        moves_now.over += (int)moved;
    }
}
// A rule has carried `what` from (fx, fy) to (tx, ty).
inline void moves_note(int fx, int fy, int tx, int ty, int what) { moves_note_if(true, fx, fy, tx, ty, what); }

int moves_count();
const move_record *moves_list();
// Moves of this tick that found the list full.
int moves_dropped();

#endif
