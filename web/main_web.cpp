// The browser build's entry: the page has mounted the saves (IndexedDB) at
// /save and the game's data at /share/korvadel; from there the game starts
// as the installed native game does, with the browser's default keys.
#include "app/game_start.h"
#include "engine/mappack.h"
#include "engine/paths.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/tape.h"
#include "platform/sound.h"
#include "platform/web/web_keys.h"
#include "ui/events.h"
#include "ui/menu.h"
#include "ui/tape_watch.h"

#include <cstdio>
#include <string>

#include <emscripten.h>

// ?seed=N on the page's address starts every level from seed N, so a test
// sees the same entries and colours as a native picture of that seed.
EM_JS(int, web_page_seed, (), { return Module.korvadelSeed || 0; });
static uint32_t page_seed() { return (uint32_t)web_page_seed(); }

// The page's WATCH TAPE: the tape it was given, in the game's own display.
extern void (*web_watch_handler)();
EM_JS(void, web_tell, (const char *text), { alert(UTF8ToString(text)); });
static void watch_given_tape()
{
    tape t;
    std::string why;
    if (!tape_read_file("/save/korvadel/watch.tape", &t, &why) || !tape_watch(t, &why)) {
        fprintf(stderr, "Can not play the tape: %s\n", why.c_str());
        web_tell(("Can not play the tape: " + why).c_str());
    }
}

int main()
{
    web_watch_handler = watch_given_tape;
    if (web_page_seed() != 0)
        game_seed_source = page_seed;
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
