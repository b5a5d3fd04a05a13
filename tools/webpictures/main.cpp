// korvadel-webpictures FILE...: writes FILE.rgba beside every picture, its
// pixels as the native image library decodes them ("KRGBA1", width and
// height as 32-bit little-endian numbers, then one 32-bit ARGB value per
// pixel, row by row), for the browser build, which shows these instead of
// decoding the pictures itself. Exit status 1 when a picture cannot be read
// or written.
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstring>
#include <string>

static bool convert(const char *path)
{
    SDL_Surface *loaded = IMG_Load(path);
    if (loaded == nullptr) {
        fprintf(stderr, "%s: %s\n", path, IMG_GetError());
        return false;
    }
    SDL_PixelFormat argb;
    memset(&argb, 0, sizeof argb);
    argb.BitsPerPixel = 32;
    argb.BytesPerPixel = 4;
    argb.Rmask = 0x00FF0000, argb.Gmask = 0x0000FF00, argb.Bmask = 0x000000FF, argb.Amask = 0xFF000000;
    argb.Rshift = 16, argb.Gshift = 8, argb.Bshift = 0, argb.Ashift = 24;
    argb.alpha = 255;
    SDL_SetAlpha(loaded, 0, 255);
    SDL_Surface *s = SDL_ConvertSurface(loaded, &argb, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    if (s == nullptr) {
        fprintf(stderr, "%s: %s\n", path, SDL_GetError());
        return false;
    }
    std::string out = std::string(path) + ".rgba";
    std::string tmp = out + ".tmp";
    FILE *f = fopen(tmp.c_str(), "wb");
    bool ok = f != nullptr;
    if (ok) {
        unsigned char head[14] = {'K', 'R', 'G', 'B', 'A', '1'};
        for (int i = 0; i < 4; i++) {
            head[6 + i] = (unsigned char)(s->w >> (8 * i));
            head[10 + i] = (unsigned char)(s->h >> (8 * i));
        }
        ok = fwrite(head, 1, sizeof head, f) == sizeof head;
        SDL_LockSurface(s);
        for (int y = 0; ok && y < s->h; y++)
            ok = fwrite((const unsigned char *)s->pixels + y * s->pitch, 4, (size_t)s->w, f) == (size_t)s->w;
        SDL_UnlockSurface(s);
        ok = fclose(f) == 0 && ok;
    }
    SDL_FreeSurface(s);
    if (!ok || rename(tmp.c_str(), out.c_str()) != 0) {
        fprintf(stderr, "%s: cannot be written\n", out.c_str());
        remove(tmp.c_str());
        return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: korvadel-webpictures FILE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; i++)
        if (!convert(argv[i]))
            status = 1;
    return status;
}
