// SDL's events as plain events; see sdl_events.h.
#include "platform/sdl_events.h"

#include <SDL.h>
#include <cctype>
#include <cstring>

static char sdl_key_name_buf[72];

int sdl_next_event(sdl_event *out)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        out->key = 0;
        out->w = 0;
        out->h = 0;
        switch (event.type) {
        case SDL_VIDEORESIZE:
            out->type = SDL_EVENT_RESIZE;
            out->w = event.resize.w;
            out->h = event.resize.h;
            return 1;
        case SDL_KEYUP:
            out->type = SDL_EVENT_KEY_UP;
            out->key = event.key.keysym.sym;
            return 1;
        case SDL_KEYDOWN:
            out->type = SDL_EVENT_KEY_DOWN;
            out->key = event.key.keysym.sym;
            return 1;
        case SDL_QUIT:
            out->type = SDL_EVENT_QUIT;
            return 1;
        default:
            break;
        }
    }
    return 0;
}

const char *sdl_key_name(int key)
{
    const char *name = SDL_GetKeyName((SDLKey)key);
    if (name == nullptr)
        name = "";
    if (name[0] == '\\') {
        strcpy(sdl_key_name_buf, "BACKSLASH");
        return sdl_key_name_buf;
    }
    if (name[0] == '`') {
        strcpy(sdl_key_name_buf, "APOSTROPHE");
        return sdl_key_name_buf;
    }
    int i = 0;
    for (; i < 64 && name[i] != '\0'; i++) {
        char c = (char)toupper((unsigned char)name[i]);
        if (c == '[')
            c = '(';
        else if (c == ']')
            c = ')';
        sdl_key_name_buf[i] = c;
    }
    sdl_key_name_buf[i] = '\0';
    return sdl_key_name_buf;
}
