// Who plays each seat: a person or the computer at a strength, kept in the
// extras file.
#include "engine/computer/computer.h"

#include "engine/extras.h"
#include "engine/game.h"
#include "engine/player.h"
#include "engine/world.h"

namespace {

const char *const strength_names[] = {"person", "easy", "normal", "hard", "expert"};
const char *const seat_keys[PLAYERS_MAX] = {"computer_p1", "computer_p2", "computer_p3", "computer_p4"};
const char *const seat_labels[PLAYERS_MAX] = {"PLAYER 1", "PLAYER 2", "PLAYER 3", "PLAYER 4"};

// Defined during static initialisation, so the settings exist before the
// extras file is read.
int define_seats()
{
    for (int p = 0; p < PLAYERS_MAX; p++)
        extras_define_enum(seat_keys[p], seat_labels[p], strength_names, COMPUTER_STRENGTHS, COMPUTER_PERSON);
    return 1;
}
[[maybe_unused]] const int seats_defined = define_seats();

}  // namespace

int computer_seat(int p)
{
    if (p < 0 || p >= PLAYERS_MAX)
        return COMPUTER_PERSON;
    return extras_get_enum(seat_keys[p]);
}

void computer_set_seat(int p, int strength)
{
    if (p >= 0 && p < PLAYERS_MAX && strength >= COMPUTER_PERSON && strength < COMPUTER_STRENGTHS)
        extras_set_int(seat_keys[p], strength);
}

int computer_plays(int p)
{
    return p >= 0 && p < game_world.players_num && p < PLAYERS_MAX && computer_seat(p) != COMPUTER_PERSON;
}

int computer_any()
{
    for (int p = 0; p < PLAYERS_MAX; p++)
        if (computer_plays(p))
            return 1;
    return 0;
}
