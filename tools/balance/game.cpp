// One headless computer game; see game.h.
#include "game.h"

#include <cstdlib>

#include "app/game_world.h"
#include "engine/computer/computer.h"
#include "engine/game.h"
#include "engine/level_format/level_file.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/tape.h"
#include "engine/tape_player.h"
#include "engine/tape_recorder.h"
#include "engine/utils.h"
#include "engine/world.h"

namespace {

// The seats whose walk this tick takes them into their open exit, a bit each.
int leaving(const tick_input &in, int players)
{
    // Needs the positions from before the tick, so it is asked ahead of game_tick_step. Directions
    // run 1 up, 2 right, 3 down, 4 left: a player at (4, 7) with dir 2 is looked up at (5, 7).
    // Seat 0 sets bit 1, seat 2 sets bit 4.
    int seats = 0;
    for (int p = 0; p < players; p++) {
        const input_record &r = in.players[p];
        // Only a living player who has success and does nothing but walk can leave; a set use
        // field rules the seat out even with a direction.
        if (player_get_dead(game_world, p) || !player_get_success(game_world, p) || r.use != 0 || r.dir == 0)
            continue;
        int x, y;
        player_get_position(game_world, p, &x, &y);
        const int dx = r.dir == 2 ? 1 : (r.dir == 4 ? -1 : 0), dy = r.dir == 3 ? 1 : (r.dir == 1 ? -1 : 0);
        if (grid_get(game_world.map, x + dx, y + dy) == OBJ_EXIT)
            seats |= 1 << p;
    }
    return seats;
}

// Columns and rows are compared separately, so with a limit of 3 players at (2, 2) and (5, 5)
// meet, while (2, 2) and (6, 2) do not. The dead and those at negative coordinates are left out,
// and a lone player never meets anyone.
bool near_each_other(int players)
{
    int x[4], y[4];
    bool in[4];
    for (int p = 0; p < players; p++) {
        player_get_position(game_world, p, &x[p], &y[p]);
        in[p] = !player_get_dead(game_world, p) && x[p] >= 0 && y[p] >= 0;
    }
    for (int a = 0; a < players; a++)
        for (int b = a + 1; b < players; b++)
            if (in[a] && in[b] && abs(x[a] - x[b]) <= balance_contact_cells && abs(y[a] - y[b]) <= balance_contact_cells)
                return true;
    return false;
}

}  // namespace

balance_result balance_play(const balance_game &g)
{
    balance_result out;
    tape header;
    const std::string rel = level_file_path(g.pack, g.level);
    std::string why;
    // out.ok is still 0 here and at the return after tape_player_start, which is how a level that
    // cannot be started is reported.
    if (!tape_hash_file(utils_fullname(rel.c_str()), &header.level_hash, &why))
        return out;
    header.mappack = g.pack;
    header.level = (uint32_t)g.level;
    header.mode = (uint8_t)g.mode;
    header.players = (uint8_t)g.players;
    for (int p = 0; p < 4; p++)
        header.names[p] = "P" + std::to_string(p + 1);
    header.seed = g.seed;
    for (int p = 0; p < g.players; p++)
        if (g.seats[p] != COMPUTER_PERSON)
            header.switches |= TAPE_COMPUTER_SEAT(p);
    computer_set_seed(g.seed);
    if (!tape_player_start(game_world, header, &why))
        return out;
    // The start sets the seats as a tape names them; these are the game's.
    for (int p = 0; p < 4; p++)
        computer_set_seat(p, p < g.players ? g.seats[p] : COMPUTER_PERSON);
    // Without a file to write, recording is switched off and a tape already active is closed with
    // no end reason.
    if (g.record.empty()) {
        tape_recording = 0;
        if (tape_active())
            tape_level_ended(game_world, TAPE_END_NONE);
    }
    game_tick_reload_level = nullptr;  // a level nobody is left in ends the game
    out.ok = 1;
    // Read before the first tick. With max_ticks 0 the loop below is skipped and this start
    // position is the whole result.
    player_get_position(game_world, 0, &out.start_x, &out.start_y);
    bool dead[4] = {false, false, false, false};
    for (int tick = 0; tick < g.max_ticks; tick++) {
        if (game_tick_begin(game_world))
            break;
        tick_input in = {};
        computer_fill(game_world, &in);
        // Taken before the step, because the step moves the players away from the cells this looks
        // at.
        const int leavers = leaving(in, g.players);
        for (int p = 0; p < g.players; p++) {
            int x, y;
            player_get_position(game_world, p, &x, &y);
            // A request counts as a bomb only from a living player on the map, after the freeze,
            // on a cell whose third layer holds no bomb yet.
            if (in.players[p].use == OBJ_BOMB + 1 && !player_get_dead(game_world, p) && tick >= balance_freeze_ticks &&
                x >= 0 && y >= 0 && grid_get(game_world.map_layer3, x, y, 0) != OBJ_BOMB)
                out.bombs++;
        }
        const int end = game_tick_step(game_world, in);
        out.ticks = tick + 1;
        if (end == TICK_LEVEL_FINISHED) {
            out.finisher = g.mode == COOP ? 4 : -1;
            for (int p = 0; p < g.players; p++)
                if (leavers & (1 << p)) {
                    // tied is set before finisher, so the first leaver does not tie with itself:
                    // in VERSUS with seats 1 and 2 leaving, seat 1 becomes finisher, then seat 2
                    // sets tied and finisher stays 1.
                    out.tied = out.finisher >= 0;
                    out.finisher = out.finisher >= 0 ? out.finisher : p;
                }
            break;
        }
        // Comes before the TICK_RELOADED break so that deaths in the last tick still count; dead[]
        // keeps a player from being counted again on later ticks.
        for (int p = 0; p < g.players; p++)
            if (player_get_dead(game_world, p) && !dead[p]) {
                dead[p] = true;
                out.deaths++;
            }
        if (end == TICK_RELOADED)
            break;
        // Ticks 0 to 29 are the freeze, so a game of 3000 ticks has at most 2970 moving ones.
        if (tick >= balance_freeze_ticks) {
            out.moving_ticks++;
            out.contact_ticks += near_each_other(g.players);
        }
        game_tick_frame_glide(game_world, 1);
        game_tick_frame_done(game_world);
        game_tick_frame_glide(game_world, 0);
        game_tick_frame_done(game_world);
    }
    if (!g.record.empty() && out.finisher >= 0) {
        const tape &t = tape_last_ended();
        out.recorded = t.end_reason == TAPE_END_EXIT && tape_write_file(g.record.c_str(), t) == 0;
    }
    return out;
}
