// What sprites and the pictures off the screen share inside the platform
// layer (sdl_video.cpp, sdl_picture.cpp); nothing above it includes this.
#ifndef KORVADEL_SDL_SURFACES_H
#define KORVADEL_SDL_SURFACES_H

#include <SDL.h>

#include "platform/sdl_video.h"

// The surface drawn for a frame: its plain copy where it has one.
SDL_Surface *sdl_sprite_frame_surface(const sdl_sprite *sprite, int frame);
// sdl_new_surface without its blank pixels, for a frame whose every pixel
// is written next (a surface of another depth is made blank all the same).
SDL_Surface *sdl_new_surface_unfilled(int w, int h);
// A blit, or the game's end with "Error blitting sprite." when SDL fails it.
void sdl_blit_or_die(SDL_Surface *from, SDL_Rect *src, SDL_Surface *to, SDL_Rect *dst);

#endif
