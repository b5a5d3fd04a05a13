// SDL's events as plain events; see sdl_events.h.
#include "platform/sdl_events.h"

#include <SDL.h>
#include <cctype>
#include <cstring>

// Turns SDL events and key symbols into plain values for the layers above. sdl_next_event polls
// SDL's queue and fills one sdl_event per call, with the fields its kind does not use left at
// zero. sdl_key_name builds its text in this one buffer, so each call overwrites the name returned
// before.
static char sdl_key_name_buf[72];

int sdl_next_event(sdl_event *out)
{
    SDL_Event event;
    // An event without a case goes on to the next poll, so 0 means the queue is empty.
    while (SDL_PollEvent(&event)) {
        *out = sdl_event{};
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
            out->alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            return 1;
        case SDL_QUIT:
            out->type = SDL_EVENT_QUIT;
            return 1;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            out->type = event.type == SDL_JOYBUTTONDOWN ? SDL_EVENT_PAD_BUTTON_DOWN : SDL_EVENT_PAD_BUTTON_UP;
            out->pad = event.jbutton.which;
            out->index = event.jbutton.button;
            return 1;
        case SDL_JOYAXISMOTION:
            out->type = SDL_EVENT_PAD_AXIS;
            out->pad = event.jaxis.which;
            out->index = event.jaxis.axis;
            out->value = event.jaxis.value;
            return 1;
        case SDL_JOYHATMOTION:
            out->type = SDL_EVENT_PAD_HAT;
            out->pad = event.jhat.which;
            out->index = event.jhat.hat;
            // Maps SDL's bits one by one to this layer's own: up and right together give 1 | 2 =
            // 3.
            out->value = (event.jhat.value & SDL_HAT_UP ? SDL_HAT_BIT_UP : 0) |
                         (event.jhat.value & SDL_HAT_RIGHT ? SDL_HAT_BIT_RIGHT : 0) |
                         (event.jhat.value & SDL_HAT_DOWN ? SDL_HAT_BIT_DOWN : 0) |
                         (event.jhat.value & SDL_HAT_LEFT ? SDL_HAT_BIT_LEFT : 0);
            return 1;
        default:
            break;
        }
    }
    return 0;
}

const char *sdl_key_name(int key)
{
    // Keeps numbers outside SDL's key range away from the cast and the name lookup.
    if (key < 0 || key >= SDLK_LAST) {
        sdl_key_name_buf[0] = '\0';
        return sdl_key_name_buf;
    }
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
    // Stops at 64 characters, which leaves room in the 72 bytes for the terminator.
    for (; i < 64 && name[i] != '\0'; i++) {
        // The cast matters: toupper is undefined for negative char values.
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
