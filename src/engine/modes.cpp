// What the game modes change in a level: who a diamond counts for, when
// the exit opens, and what finishing a level scores.
#include "engine/rules.h"

#include "engine/configfile.h"
#include "engine/edge.h"
#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/level_start.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"

void game_diamond_pickup(int p, int tx, int ty)
{
    int colour = grid_get(game_level_map_state, tx, ty, 0);
    switch (game_mode_ID) {
    case COOP:
        // Every diamond counts for all four records; the exits open together.
        for (int i = 0; i < PLAYERS_MAX; i++)
            player_got_diamond(i, colour);
        if (player_get_score(p) >= game_diamonds && player_get_success(p) == 0)
            for (int i = 0; i < PLAYERS_MAX; i++)
                player_set_success(i);
        break;
    case SPEEDRUN:
        player_got_diamond(p, colour);
        if (player_get_score(p) >= 0 && player_get_success(p) == 0)
            player_set_success(p);
        break;
    default:  // VERSUS, RACE, BOMBERDASH: each player for itself
        player_got_diamond(p, colour);
        if (player_get_score(p) >= game_diamonds && player_get_success(p) == 0)
            player_set_success(p);
        break;
    }
    grid_set(game_level_map, tx, ty, OBJ_FREE);
}

void game_level_finish(int p)
{
    int rows[PLAYERS_MAX];
    int entered = 0;
    switch (game_mode_ID) {
    case COOP: {
        // All four records score what player 0 holds, whoever plays.
        int score = player_get_score(0);
        for (int i = 0; i < PLAYERS_MAX; i++)
            player_add_total_score(i, score);
        tape_level_ended(TAPE_END_EXIT);
        for (int i = 0; i < PLAYERS_MAX; i++)
            rows[entered++] = highscore_addentry(player_get_name(i), score);
        break;
    }
    case SPEEDRUN:
        player_add_total_score(p, 1);
        tape_level_ended(TAPE_END_EXIT);
        rows[entered++] = highscore_addentry(player_get_name(p), player_get_score(p));
        break;
    default:  // VERSUS, RACE, BOMBERDASH
        player_add_total_score(p, player_get_score(p));
        tape_level_ended(TAPE_END_EXIT);
        rows[entered++] = highscore_addentry(player_get_name(p), player_get_score(p));
        break;
    }
    if (get_config_bool_debug() == 1)
        highscore_debug_show_map_hiscore();
    play_sound(4, 0);
    // A tape playing back leaves the tables and the files alone and ends here.
    if (game_playback)
        return;
    highscore_save_maphighscore(getMenuMappackID(), game_level, game_mode_ID);
    tape_save_rows(rows, entered);
    game_level_load_next();
}
