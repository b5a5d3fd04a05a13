// The way a diamond or boulder goes, written once: for one cell (the rule
// itself, gravity.cpp and gravity_cell.h) and for a row's cells many at a
// time (the main pass's plans, pass_lanes.inc). V gives the values and the
// operations: a cell's codes and tests as plain values (gravity_one), or
// vectors of them with the same operations (pass_groups.h).
#ifndef KORVADEL_GRAVITY_RULE_H
#define KORVADEL_GRAVITY_RULE_H

#include "engine/objects.h"

// What the rule reads around the object: the codes below it, beside it and
// below those (the border's code past the grid's edge), and whether a bomb
// lies below it and beside it (none past the edge).
template <class V>
struct gravity_around {
    typename V::vec below, left, right, below_left, below_right;
    typename V::vec bomb_below, bomb_left, bomb_right;
};

// Where it may go. It falls into a free cell below unless a bomb lies
// there. On a resting diamond or boulder, a wall or the border it rolls off:
// to the left where the cell beside and the one below that are free, else to
// the right likewise; a bomb in the cell it would roll into stops the roll,
// and a free left side stopped so is not passed over for the right (what it
// rolls off is never free, so it never both falls and rolls).
template <class V>
struct gravity_ways {
    typename V::vec falls, rolls_left, rolls_right;
};

// gravity_rule(around): the ways, for every V (gravity_rule.inc; included
// again, with the vector functions' target, where the vectors need one).
#define GRAVITY_RULE_FN inline __attribute__((always_inline))
#include "engine/gravity_rule.inc"
#undef GRAVITY_RULE_FN

// One cell: codes as ints, tests as bools.
struct gravity_one {
    typedef int vec;
    static int eq(int a, int v) { return a == v; }
    static int or_(int a, int b) { return a | b; }
    static int and_(int a, int b) { return a & b; }
    static int andnot(int a, int b) { return (!a) & b; }  // b and not a
};

#endif
