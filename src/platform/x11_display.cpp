// The lost-display handler; see x11_display.h. Xlib calls it from whichever
// thread noticed the broken connection; nothing in it touches the display,
// SDL or stdio.
#include "platform/x11_display.h"

#include <X11/Xlib.h>
#include <unistd.h>

static int lost_display(Display *)
{
    static const char message[] = "Lost the connection to the X display; the game ends.\n";
    ssize_t ignored = write(2, message, sizeof message - 1);
    (void)ignored;
    _exit(1);
}

void x11_watch_display_loss() { XSetIOErrorHandler(lost_display); }
