// The checker has no window, no sound and no keyboard: what the engine asks
// of the edge is simply ignored here.
#include "engine/edge.h"

void play_sound(int, int) {}
void play_sounds(const sound_request *, int) {}
int get_sound_volume() { return 0; }
int get_music_volume() { return 0; }
void next_music() {}
void load_music(const char *) {}
void play_music(int) {}
void music_fadeout(int) {}
void sdl_reset_keyboard() {}
int show_endscore() { return 0; }
