// What the game modes change in a level: who a diamond counts for, when
// the exit opens, and what finishing a level scores.
#include "engine/rules.h"

#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/level_start.h"
#include "engine/match.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"

void game_diamond_pickup(world &w, int p, int tx, int ty)
{
    int colour = grid_get(w.map_state, tx, ty, 0);
    switch (w.mode_ID) {
    case COOP:
        // Every diamond counts for all four records; the exits open together.
        for (int i = 0; i < PLAYERS_MAX; i++)
            player_got_diamond(w, i, colour);
        if (player_get_score(w, p) >= w.diamonds && player_get_success(w, p) == 0)
            for (int i = 0; i < PLAYERS_MAX; i++)
                player_set_success(w, i);
        break;
    case SPEEDRUN:
        player_got_diamond(w, p, colour);
        if (player_get_score(w, p) >= 0 && player_get_success(w, p) == 0)
            player_set_success(w, p);
        break;
    default:  // VERSUS, RACE, BOMBERDASH: each player for itself
        player_got_diamond(w, p, colour);
        if (player_get_score(w, p) >= w.diamonds && player_get_success(w, p) == 0)
            player_set_success(w, p);
        break;
    }
    grid_set(w.map, tx, ty, OBJ_FREE);
}

void game_level_finish(world &w, int p)
{
    const int coop_score = player_get_score(w, 0);
    switch (w.mode_ID) {
    case COOP:
        // All four records score what player 0 holds, whoever plays.
        for (int i = 0; i < PLAYERS_MAX; i++)
            player_add_total_score(w, i, coop_score);
        break;
    case SPEEDRUN:
        player_add_total_score(w, p, 1);
        break;
    default:  // VERSUS, RACE, BOMBERDASH
        player_add_total_score(w, p, player_get_score(w, p));
        break;
    }
    // A world beside the game's keeps its end to itself.
    if (w.side) {
        world_sound(w, 4, 0);
        return;
    }
    tape_level_ended(w, TAPE_END_EXIT);
    int rows[PLAYERS_MAX];
    int entered = 0;
    if (w.mode_ID == COOP) {
        for (int i = 0; i < PLAYERS_MAX; i++)
            rows[entered++] = highscore_addentry(player_get_name(i), coop_score);
    } else {
        rows[entered++] = highscore_addentry(player_get_name(p), player_get_score(w, p));
    }
    if (get_config_bool_debug() == 1)
        highscore_debug_show_map_hiscore();
    world_sound(w, 4, 0);
    // Heard before the next level (or the end score) comes.
    world_sounds_play(w);
    // A tape playing back leaves the tables and the files alone and ends here.
    if (game_playback)
        return;
    // The table and its rows' tapes, together or not at all.
    tape_commit_level_end(getMenuMappackID(), w.level, w.mode_ID, rows, entered);
    match_level_finished(w, p);
    game_level_load_next(w);
}
