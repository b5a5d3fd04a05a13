/* Saves the contents of an X window as a PNG file:
 *   korvadel-shot WINDOW-ID FILE.png */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>

/* Reads one X window's pixels through Xlib and writes them with libpng as 8-bit RGB rows. main
   goes from window to XImage to file, and takes each pixel apart with the image's own channel
   masks; shift_of tells how far a masked value must move down to start at bit 0, so 0xff00 gives 8
   and an empty mask 0. The exit status is 2 for wrong usage, 1 when a step fails and 0 once the
   file is written. */
static int shift_of(unsigned long mask)
{
    int s = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        s++;
    }
    return s;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: korvadel-shot WINDOW-ID FILE.png\n");
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (d == NULL) {
        fprintf(stderr, "korvadel-shot: cannot open display\n");
        return 1;
    }
    /* Base 0 takes the ID in decimal or as hex with 0x. */
    Window w = (Window)strtoul(argv[1], NULL, 0);
    XWindowAttributes attr;
    if (!XGetWindowAttributes(d, w, &attr)) {
        fprintf(stderr, "korvadel-shot: no such window\n");
        return 1;
    }
    XImage *img = XGetImage(d, w, 0, 0, (unsigned)attr.width, (unsigned)attr.height, AllPlanes, ZPixmap);
    if (img == NULL) {
        fprintf(stderr, "korvadel-shot: cannot read the window\n");
        return 1;
    }
    FILE *f = fopen(argv[2], "wb");
    if (f == NULL) {
        perror(argv[2]);
        return 1;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    /* libpng reports an error by jumping back here, so a failure in the png calls below ends in
       this branch. */
    if (setjmp(png_jmpbuf(png))) {
        fprintf(stderr, "korvadel-shot: cannot write %s\n", argv[2]);
        return 1;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)img->width, (png_uint_32)img->height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    int rs = shift_of(img->red_mask), gs = shift_of(img->green_mask), bs = shift_of(img->blue_mask);
    png_bytep row = malloc((size_t)img->width * 3);
    for (int y = 0; y < img->height; y++) {
        for (int x = 0; x < img->width; x++) {
            unsigned long p = XGetPixel(img, x, y);
            /* With a red mask of 0xff0000 the shift is 16, and the pixel 0x123456 gives 0x12. */
            row[x * 3 + 0] = (png_byte)((p & img->red_mask) >> rs);
            row[x * 3 + 1] = (png_byte)((p & img->green_mask) >> gs);
            row[x * 3 + 2] = (png_byte)((p & img->blue_mask) >> bs);
        }
        png_write_row(png, row);
    }
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &info);
    fclose(f);
    free(row);
    XDestroyImage(img);
    XCloseDisplay(d);
    return 0;
}
