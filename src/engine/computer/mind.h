// One computer player's mind: its strength's traits, what it keeps from tick
// to tick, and the deciders of the modes.
#ifndef KORVADEL_COMPUTER_MIND_H
#define KORVADEL_COMPUTER_MIND_H

#include <cstdint>

#include "engine/computer/rng.h"
#include "engine/computer/search.h"
#include "engine/computer/view.h"
#include "engine/input.h"

// What a strength changes.
struct computer_traits {
    int react;          // ticks from one decision to the next (it stands still between)
    int hesitate;       // per mille of ticks it stands still for no reason
    int blunder;        // per mille of decisions made blind to danger
    int sees;           // lethal ticks foreseen (1 .. 31)
    int margin_cost;    // how much it shuns the ticks around a deadly one
    int zone_cost;      // how much it shuns the ways of deadly monsters
    int attack;         // worth of an opponent in a blast
    int max_nodes;      // cells its road finder looks at
};

const computer_traits &computer_traits_of(int strength);

struct computer_mind {
    computer_rng rng;
    input_record last = {0, 0, 0};
    int wait = 0;           // ticks left before the next fresh decision
    int still = 0;          // ticks it has not moved
    int last_x = -1, last_y = -1;
    int wander_dir = 0, wander_ticks = 0;
    int no_bomb_x = -1, no_bomb_y = -1;  // a spot where a bomb had no way out
};

// Everything a decider needs in one tick.
struct computer_turn {
    int p;
    int x, y;
    const computer_traits *traits;
    computer_mind *mind;
    const computer_view *view;
    search_rules rules;
    bool blind;  // this decision ignores danger
};

// The claims of this tick's computer players (COOP shares the diamonds).
extern int computer_claims[4];

// The modes' deciders: the record for this tick.
input_record computer_collect(computer_turn &t);
input_record computer_bomber(computer_turn &t);

// A step of direction d from (x, y) that is possible and not deadly next
// tick, at random; 0 when there is none.
int computer_any_safe_step(computer_turn &t);

#endif
