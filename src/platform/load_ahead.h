// Start-up's files decoded side by side before they are asked for. Each
// function adds jobs (side_jobs.h); once the caller has run them, the
// ordinary loader of each file takes the result instead of reading the file
// again, in its own order, and reports a failure exactly as its own load
// would have: what is loaded ahead changes when the work is done, not what
// happens.
#ifndef KORVADEL_LOAD_AHEAD_H
#define KORVADEL_LOAD_AHEAD_H

#include "platform/side_jobs.h"

// A sheet as sdl_sprite_load will be asked for it; with opaque_copies its
// fully opaque frames get their plain copies too (sdl_sprite_set_opaque_copy).
struct sdl_sprite_wanted {
    const char *name;
    int cols;
    int rows;
    bool opaque_copies = false;
};

// The sheets listed, cut for the pixel scale of now. sdl_sprite_load takes
// one for the same name, grid and scale; a sheet not asked for stays held.
// Needs the video mode (sdl_init).
void sdl_sprites_load_ahead(const sdl_sprite_wanted *list, int n, side_jobs &jobs);

// The sound effects, for the next load_sounds. Needs the open mixer; does
// nothing without it (audio=off).
void sounds_load_ahead(side_jobs &jobs);

// Frees what was loaded ahead and not taken (tests, between data folders).
void sdl_sprites_drop_ahead();
void sounds_drop_ahead();

#endif
