// One computer player's mind: its strength's traits, what it keeps from tick
// to tick, and the deciders of the modes.
#ifndef KORVADEL_COMPUTER_MIND_H
#define KORVADEL_COMPUTER_MIND_H

#include <cstdint>
#include <vector>

#include "engine/computer/rng.h"
#include "engine/computer/search.h"
#include "engine/computer/view.h"
#include "engine/input.h"

struct world;

// What a strength changes: what people differ in.
struct computer_traits {
    int delay;          // ticks before a danger it sees acts on its input
    int hesitate;       // per mille of calm decisions it stands still for
    int blunder;        // per mille of decisions made blind to danger
    int sees;           // deadly ticks it looks ahead (1 .. 31)
    int fuse_sees;      // of those, the ticks ahead it heeds a blast (a fuse's time)
    int margin_cost;    // how much it shuns the ticks around a deadly one
    int zone_cost;      // how much it shuns the ways of deadly monsters
    int attack;         // worth of an opponent in a blast
    int max_nodes;      // cells its road finder looks at
    int slack;          // how far off the best goal its choice may be (route quality)
    int patience;       // ticks without coming nearer a goal before it changes plan
    // How much of a chain of blasts it sees before laying a bomb: 0 only its
    // own bomb, 1 also a blast already coming over its cell, 2 also the lit
    // bombs its blast sets off early.
    int chains;
};

const computer_traits &computer_traits_of(int strength);

// The lethal bits of the next ticks: bit k, deadly k ticks from now, for
// k = 0 .. ticks.
uint32_t computer_ticks_mask(int ticks);

// A goal given up for a while.
struct given_up {
    int cell;   // grid cell, x * 512 + y
    int until;  // the decision count it may be taken again at
};

struct computer_mind {
    computer_rng rng;
    uint32_t taste = 0;     // its own leaning among goals (route quality)
    int decisions = 0;      // decisions made in this level
    int still = 0;          // ticks it has not moved
    int last_x = -1, last_y = -1;
    int wander_dir = 0, wander_ticks = 0;
    int no_bomb_x = -1, no_bomb_y = -1;  // a spot where a bomb had no way out
    int claim = -1;         // the goal cell it went for last
    // Coming nearer: the cheapest road to a goal since it last got anything,
    // the ticks since then, and what it had then.
    int best_cost = 1 << 30;
    int since_progress = 0;
    int progress_key = -1;
    std::vector<given_up> given;
    std::vector<int> trail;  // where it stood at its last decisions (grid cells)
    // Walking to and fro: where the stretch began, what it had then, the
    // tick it began and the ticks it moved since (see dither_ticks).
    int stretch_x = -10, stretch_y = -10, stretch_got = -1, stretch_since = 0, stretch_moves = 0;
    bool restless = false;        // went to and fro while in danger: goes off once out of it
    // Where and when it last went off from walking to and fro or standing
    // stuck, and the ticks it still rests (stuck at the same spot again:
    // nothing there to be had for now).
    int off_x = -100, off_y = -100, off_tick = -1000, rest = 0;
    int ticks = 0;                // ticks of this level it was asked for a record
    std::vector<uint32_t> known;  // the deadly ticks as it knows them
    int alarm = 0;                // ticks it watches danger as it happens
};

// Everything a decider needs in one tick.
struct computer_turn {
    int p;
    int x, y;
    const world *w;
    const computer_traits *traits;
    computer_mind *mind;
    const computer_view *view;
    search_space *space;
    search_rules rules;
    bool blind;          // this decision ignores danger
    int *claims;         // the goal cell of each seat this tick (-1 none)
    // What the decider went for: the goal cell and the road's cost (-1 none).
    int goal = -1;
    int goal_cost = -1;
    bool goal_road = false;  // a road to the goal itself was found (not only nearer)
};

// The modes' deciders: the record for this tick.
input_record computer_collect(computer_turn &t);
input_record computer_bomber(computer_turn &t);

// A step of direction d from (x, y) that is possible and not deadly next
// tick, at random; 0 when there is none.
int computer_any_safe_step(computer_turn &t);
// Whether the step of direction d is possible and not deadly next tick.
bool computer_step_open(const computer_turn &t, int d);

// True when the goal cell may not be gone for now, and the little extra the
// seat's taste gives a goal cell (0 .. slack).
bool computer_given_up(const computer_turn &t, int x, int y);
int computer_taste(const computer_turn &t, int x, int y);

#endif
