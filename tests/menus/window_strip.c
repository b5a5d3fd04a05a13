/* Prints a checksum of a rectangle of a window's pixels, so a script can
 * see which menu row is highlighted without knowing the art:
 *   korvadel-window-strip WINDOW X Y W H */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: %s WINDOW X Y W H\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "no X display\n");
        return 1;
    }
    Window window = (Window)strtoul(argv[1], NULL, 0);
    int x = atoi(argv[2]), y = atoi(argv[3]);
    unsigned w = (unsigned)atoi(argv[4]), h = (unsigned)atoi(argv[5]);
    XImage *image = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
    if (image == NULL) {
        fprintf(stderr, "cannot read the window\n");
        XCloseDisplay(display);
        return 1;
    }
    unsigned long long hash = 1469598103934665603ULL;
    unsigned long lit = 0;
    for (unsigned j = 0; j < h; j++)
        for (unsigned i = 0; i < w; i++) {
            unsigned long pixel = XGetPixel(image, (int)i, (int)j) & 0xFFFFFFUL;
            if (pixel != 0)
                lit++;
            hash = (hash ^ pixel) * 1099511628211ULL;
        }
    /* The number of non-black pixels first: 0 means nothing is drawn yet. */
    printf("%lu-%016llx\n", lit, hash);
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
