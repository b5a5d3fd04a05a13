// What the engine asks of the edge: sounds, music, the keyboard and the
// end-score screen. The game gets these from the platform and ui layers;
// engine tests link a recording stand-in (tests/support/edge_record).
#ifndef KORVADEL_EDGE_H
#define KORVADEL_EDGE_H

#include <cstdint>

// Plays effect id (0..11) once on a mixing channel, -1 = first free one.
void play_sound(int id, int channel);

// A sound the rules ask for: effect id, mixing channel (-1 = first free).
struct sound_request {
    int8_t id;
    int8_t channel;
};
// Plays a tick's requests in their order, as play_sound would one by one.
void play_sounds(const sound_request *list, int n);

// The volumes last set, 0..128 (the configuration file saves them).
int get_sound_volume();
int get_music_volume();

// Music: step the playlist and play the new track once.
void next_music();
// Music: load the named file of the music directory as the stream.
void load_music(const char *name);
// Music: start the loaded stream with a fade-in; loops -1 = for ever.
void play_music(int loops);
// Music: begin fading out over ms milliseconds.
void music_fadeout(int ms);

// Handles pending events, then clears the latched key flags.
void sdl_reset_keyboard();

// The end-of-mappack score screen; 1 when left with Return.
int show_endscore();

#endif
