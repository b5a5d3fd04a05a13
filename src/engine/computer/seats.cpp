// Who plays each seat: a person or the computer at a strength, kept in the
// extras file.
#include "engine/computer/computer.h"

#include "engine/extras.h"
#include "engine/game.h"
#include "engine/player.h"
#include "engine/tape.h"
#include "engine/world.h"

// Keeps one strength per player index in the extras settings, with COMPUTER_PERSON for a person.
// The other functions all read it through computer_seat, so its range check covers them too.
static_assert(setting::computer_seat.size == PLAYERS_MAX, "a seat setting for each player");
static_assert(extras_table[setting::computer_seat.first].max == COMPUTER_STRENGTHS - 1, "every strength is a choice");

int computer_seat(int p)
{
    if (p < 0 || p >= PLAYERS_MAX)
        return COMPUTER_PERSON;
    return extras_get(setting::computer_seat.at(p));
}

void computer_set_seat(int p, int strength)
{
    // A seat or strength out of range is ignored and the stored setting stays.
    if (p >= 0 && p < PLAYERS_MAX && strength >= COMPUTER_PERSON && strength < COMPUTER_STRENGTHS)
        extras_set(setting::computer_seat.at(p), strength);
}

int computer_plays(const world &w, int p)
{
    // A seat beyond this world's player count does not play, whatever its setting.
    return p >= 0 && p < w.players_num && p < PLAYERS_MAX && computer_seat(p) != COMPUTER_PERSON;
}


int computer_any(const world &w)
{
    for (int p = 0; p < PLAYERS_MAX; p++)
        if (computer_plays(w, p))
            return 1;
    return 0;
}

uint8_t computer_seat_switches(int local)
{
    uint8_t bits = 0;
    for (int p = 0; p < local && p < PLAYERS_MAX; p++)
        if (computer_seat(p) != COMPUTER_PERSON)
            bits |= (uint8_t)TAPE_COMPUTER_SEAT(p);
    return bits;
}
