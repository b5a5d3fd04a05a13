// Program entry: start-up, then the endless menu-and-game cycle. The process
// ends only through the quit box, a window close or a fatal error.
#include "app/game_start.h"
#include "engine/mappack.h"
#include "platform/sound.h"
#include "ui/events.h"
#include "ui/menu.h"

int SDL_main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    game_startup();
    for (;;) {
        load_mappacks_list();
        load_music_list();
        pads_rescan();  // pads plugged in or out since the last menu
        menu_show();
        game_start();
    }
}

int main(int argc, char *argv[]) { return SDL_main(argc, argv); }
