// The players' controls beyond the key table: one control of one player
// pressed or released (what a pad's fixed layout asks for), which pad
// drives which player, and keeping all bindings in korvadel-extras.cfg.
#ifndef KORVADEL_CONTROLS_H
#define KORVADEL_CONTROLS_H

#include "engine/input.h"
#include "engine/pad_codes.h"

// The seven controls in the order of player_set_keys.
enum input_control {
    CONTROL_UP = 0,
    CONTROL_RIGHT = 1,
    CONTROL_DOWN = 2,
    CONTROL_LEFT = 3,
    CONTROL_DIG = 4,
    CONTROL_PREVIOUS_ITEM = 5,
    CONTROL_NEXT_ITEM = 6,
    CONTROLS = 7
};

// Control c of player p, as a key bound to it would act (a direction is
// held until its own release, dig asks for the selected item, the item
// controls step through the list).
void input_control_down(tick_input &in, int p, int control);
void input_control_up(tick_input &in, int p, int control);

// The player (0..3) pad 0..7 drives, -1 for none. By default pad n drives
// player n for the first four pads; player_set_default_keys gives player p
// its default pad back.
int pad_player(int pad);
void pad_set_player(int pad, int player);

// Every player's seven bindings and the pads' players from the settings of
// korvadel-extras.cfg (start-up, after the default keys), and back into
// them (before the file is saved).
void player_controls_load();
void player_controls_store();

#endif
