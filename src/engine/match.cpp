// The counts of a match and the moments a level ends, with STYLE MODERN.
#include "engine/match.h"

#include <cstdio>
#include <cstring>

#include "engine/computer/computer.h"
#include "engine/game.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/rule_numbers.h"
#include "engine/tape_recorder.h"
#include "engine/times_file.h"
#include "engine/world.h"

// Counts a match by watching the world: after each tick the current deaths, lit bombs and frame
// counter are compared with what was seen the tick before, and the differences go to the seats.
// When a level ends, the same look is taken once more, the result is written to match_last and
// added to the seats, and the screen's callback gets it. match_start has to come before the first
// level, and a level's end has to be reported before the next load changes the world.
match_seat match_seats[PLAYERS_MAX];
match_level_result match_last;
void (*match_show_result)(const match_level_result &result) = nullptr;
void (*match_show_death)() = nullptr;
int match_local_game = 0;
int match_net_game = MATCH_NET_NONE;
int match_result_held = 0;

namespace {

// The running level as the counts have seen it.
int seen_frame = -1;
int seen_dead[PLAYERS_MAX];
// Meaningful only while seen_dead is set for the seat; a new level leaves the old value standing.
int death_ticks[PLAYERS_MAX];
int seen_lit[PLAYERS_MAX];
// Each seat's total when the last level ended, so that a level's score can be taken as the
// difference.
int total_before[PLAYERS_MAX];

int playing(const world &w)
{
    // Clamped because the result is an index bound for the arrays of PLAYERS_MAX seats.
    return w.players_num < 0 ? 0 : (w.players_num > PLAYERS_MAX ? PLAYERS_MAX : w.players_num);
}

bool acting() { return (match_local_game || match_net_game != MATCH_NET_NONE) && !game_playback && match_modern(); }

// A frame counter that went back is a level started (or started again).
void see_level(const world &w)
{
    if (seen_frame >= 0 && w.frame >= seen_frame)
        return;
    for (int p = 0; p < PLAYERS_MAX; p++) {
        seen_dead[p] = 0;
        seen_lit[p] = 0;
    }
}

void see_deaths(const world &w)
{
    for (int p = 0; p < playing(w); p++)
        if (player_get_dead(w, p) && !seen_dead[p]) {
            // The mark makes a death count once, however many ticks the seat stays dead.
            seen_dead[p] = 1;
            death_ticks[p] = match_level_ticks(w);
            match_seats[p].deaths++;
        }
}

// The result of the level as it ends, and the counts of every seat.
void fill_result(const world &w, int winner)
{
    match_level_result &r = match_last;
    memset(&r, 0, sizeof r);
    r.winner = winner;
    r.ticks = match_level_ticks(w);
    r.players = playing(w);
    r.mode = w.mode_ID;
    for (int p = 0; p < r.players; p++) {
        match_level_result::row &row = r.rows[p];
        snprintf(row.name, sizeof row.name, "%s", player_get_name(p));
        row.diamonds = player_get_score(w, p);
        // With 50 before, a total of 80 scores 30; a total of 20 has started over and scores 20.
        row.total = player_get_total_score(w, p);
        // The level skip keys start the totals over.
        row.score = row.total >= total_before[p] ? row.total - total_before[p] : row.total;
        row.dead = seen_dead[p];
        row.ticks = row.dead ? death_ticks[p] : r.ticks;
        row.cpu = computer_plays(w, p) ? 1 : 0;
        total_before[p] = row.total;
        match_seats[p].diamonds += row.diamonds;
        // The whole level's time, even for a seat that died early; only its row keeps the shorter
        // one.
        match_seats[p].ticks += r.ticks;
    }
    // Makes the next look start a new level whatever its frame counter says.
    seen_frame = -1;
}

}  // namespace

void match_start()
{
    memset(match_seats, 0, sizeof match_seats);
    memset(&match_last, 0, sizeof match_last);
    memset(total_before, 0, sizeof total_before);
    seen_frame = -1;
    match_result_held = 0;
}

void match_tick_seen(const world &w)
{
    if (!acting())
        return;
    see_level(w);
    see_deaths(w);
    if (w.frame > FREEZE_LAST_FRAME)
        match_result_held = 0;
    for (int p = 0; p < playing(w); p++) {
        const int lit = w.lit_bombs[p];
        // Only a rise counts as bombs laid: 1 to 3 adds 2, while a fall just lowers the mark for
        // the next rise.
        if (lit > seen_lit[p])
            match_seats[p].bombs += lit - seen_lit[p];
        seen_lit[p] = lit;
    }
    // Stored last, since see_level needs the frame of the tick before.
    seen_frame = w.frame;
}

int match_level_ticks(const world &w)
{
    // Tick k runs with the frame counter at 2k; ticks up to the freeze's
    // last frame do not count.
    const int ticks = w.frame / 2 - FREEZE_LAST_FRAME / 2;
    return ticks > 0 ? ticks : 0;
}

void match_level_finished(const world &w, int p)
{
    if (!acting() || p < 0 || p >= PLAYERS_MAX)
        return;
    see_level(w);
    see_deaths(w);
    match_seats[p].wins++;
    fill_result(w, p);
    if (w.mode_ID == SPEEDRUN) {
        const char *pack = getMappackName(getMenuMappackID());
        times_table t;
        times_load(pack, w.level, &t);
        // Needs match_last filled above; a negative answer leaves the file unwritten.
        if (times_add(t, player_get_name(p), match_last.ticks, computer_plays(w, p)) >= 0)
            times_save(pack, w.level, t);
    }
    if (match_show_result != nullptr)
        match_show_result(match_last);
}

void match_level_lost(const world &w)
{
    if (!acting())
        return;
    see_level(w);
    see_deaths(w);
    // Runs before fill_result, so match_last still holds the earlier result during this call.
    if (match_show_death != nullptr)
        match_show_death();
    fill_result(w, -1);
    if (match_show_result != nullptr)
        match_show_result(match_last);
}

int match_over(const world &w)
{
    const int needed = match_wins_needed();
    if (!acting() || needed <= 0 || !match_local_game)
        return 0;
    for (int p = 0; p < playing(w); p++)
        if (match_seats[p].wins >= needed)
            return 1;
    return 0;
}

void match_podium(const world &w, int order[PLAYERS_MAX], int players)
{
    if (players > PLAYERS_MAX)
        players = PLAYERS_MAX;
    // Every slot is filled, so those from players on hold their own index.
    for (int i = 0; i < PLAYERS_MAX; i++)
        order[i] = i;
    // Insertion sort: equal seats keep their seat order.
    for (int i = 1; i < players; i++) {
        const int s = order[i];
        int j = i;
        auto ahead = [&](int a, int b) {
            if (match_seats[a].wins != match_seats[b].wins)
                return match_seats[a].wins > match_seats[b].wins;
            return player_get_total_score(w, a) > player_get_total_score(w, b);
        };
        // Wins of 1, 3, 3 with equal totals give the order 1, 2, 0: seat 2 passes seat 0 but stops
        // behind seat 1.
        while (j > 0 && ahead(s, order[j - 1])) {
            order[j] = order[j - 1];
            j--;
        }
        order[j] = s;
    }
}
