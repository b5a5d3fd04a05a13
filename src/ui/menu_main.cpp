// Placeholder: the main menu is written with the menus. Until then it only
// keeps the window alive.
#include "ui/menu.h"

#include "platform/sdl_events.h"
#include "platform/sdl_video.h"

int borderframe = 0;

void menu_show()
{
    for (;;) {
        sdl_clear_screen();
        sdl_flip();
        sdl_poll_events();
        sdl_delay(75);
    }
}
void show_curtain() {}
void menu_show_exit_menu() {}
