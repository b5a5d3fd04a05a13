// Games set up from outside the menus; see game_setup.h.
#include "engine/game_setup.h"

#include "engine/computer/computer.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/menu_state.h"
#include "engine/random.h"
#include "engine/tape.h"
#include "engine/world.h"

// Copies the current settings, overwrites them for one game and puts them back. Save has to come
// first, because apply passes on debug and hidmenu from the saved copy; restore comes last. The
// settings lie partly in the world and partly behind the menu, config, player and computer calls.
void game_setup_save(const world &w, game_setup_saved &s)
{
    // A second save before the restore would record the set-up game's values as the ones to return
    // to.
    if (s.saved)
        return;
    s.saved = true;
    // Apply leaves this pointer alone; restore still resets it, should it have been swapped in
    // between.
    s.seed_source = game_seed_source;
    s.debug = get_config_debug_value();
    s.cheats = get_config_cheats_value();
    s.godmode = get_config_godmode_value();
    s.hidmenu = get_config_bool_hidmenu();
    s.mappack = getMenuMappackID();
    s.mode = getMenuGamemodeID();
    s.players = w.players_num;
    for (int p = 0; p < PLAYERS_MAX; p++) {
        s.names[p] = player_get_name(p);
        s.seats[p] = computer_seat(p);
    }
}

void game_setup_apply(world &w, const game_setup_saved &s, int mappack, int mode, int players,
                      const std::string names[PLAYERS_MAX], int switches)
{
    setMenuMappackID(mappack);
    setMenuGamemodeID(mode);
    w.mode_ID = mode;
    game_set_players_num(w, players);
    for (int p = 0; p < PLAYERS_MAX; p++)
        player_set_name(p, names[p].c_str());
    configfile_set_switches(s.debug, (switches & TAPE_CHEATS) ? 1 : 0, s.hidmenu, (switches & TAPE_GODMODE) ? 1 : 0);
    for (int p = 0; p < PLAYERS_MAX; p++)
        computer_set_seat(p, (switches & TAPE_COMPUTER_SEAT(p)) ? COMPUTER_NORMAL : COMPUTER_PERSON);
}

void game_setup_restore(world &w, game_setup_saved &s)
{
    if (!s.saved)
        return;
    game_seed_source = s.seed_source;
    configfile_set_switches(s.debug, s.cheats, s.hidmenu, s.godmode);
    setMenuMappackID(s.mappack);
    setMenuGamemodeID(s.mode);
    game_set_players_num(w, s.players);
    for (int p = 0; p < PLAYERS_MAX; p++) {
        player_set_name(p, s.names[p].c_str());
        computer_set_seat(p, s.seats[p]);
    }
    // Clears saved as well, so another restore does nothing and the next save copies afresh.
    s = game_setup_saved();
}
