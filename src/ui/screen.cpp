// Placeholder: the screen composition is written with the display.
#include "ui/screen.h"

#include "platform/sdl_video.h"

void display_update(int players, int frame)
{
    (void)players;
    (void)frame;
    sdl_clear_screen();
    sdl_flip();
}
