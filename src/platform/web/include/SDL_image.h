// Pictures for the browser build: PNG and JPEG decoded by the page.
#ifndef KORVADEL_WEB_SDL_IMAGE_H
#define KORVADEL_WEB_SDL_IMAGE_H

#include "SDL.h"

#ifdef __cplusplus
extern "C" {
#endif

SDL_Surface *IMG_Load(const char *file);
#define IMG_GetError SDL_GetError

#ifdef __cplusplus
}
#endif

#endif
