// The browser build's entry: the page has mounted the saves (IndexedDB) at
// /save and the game's data at /share/korvadel; from there the game starts
// as the installed native game does, with the browser's default keys.
#include "app/game_start.h"
#include "engine/mappack.h"
#include "engine/paths.h"
#include "engine/player.h"
#include "platform/sound.h"
#include "platform/web/web_keys.h"
#include "ui/events.h"
#include "ui/menu.h"

int main()
{
    paths_choice where;
    where.data_dir = "/share/korvadel";
    where.user_dir = "/save/korvadel";
    paths_set(where);
    player_use_default_keys(web_default_keys);
    game_startup();
    for (;;) {
        load_mappacks_list();
        load_music_list();
        pads_rescan();
        menu_show();
        game_start();
    }
}
