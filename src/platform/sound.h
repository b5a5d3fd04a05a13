// Sound effects and music: twelve effects by number, the music playlist
// from the music directory, the menu and highscore tracks, two volumes.
#ifndef KORVADEL_SOUND_H
#define KORVADEL_SOUND_H

#include "engine/edge.h"  // sound_request

#define SOUNDS_MAX 20
#define MUSIC_FILES_MAX 1000

// Start-up: opens the mixer (48000 Hz, signed 16-bit, stereo, 4096) and
// allocates 16 channels; non-zero when the audio device cannot be opened.
int sound_open_audio();
// Start-up: 0 when the extras file says audio=off; the game then never opens
// audio and every sound and music call is a no-op.
int sound_audio_wanted();

// Plays effect id (0..11) once on a mixing channel, -1 = first free one.
void play_sound(int id, int channel);
// Plays a tick's requests in their order, as play_sound would one by one.
void play_sounds(const sound_request *list, int n);
// The volumes last set, 0..128.
int get_sound_volume();
int get_music_volume();
// Step the playlist and play the new track once.
void next_music();
// Load the named file of the music directory as the stream.
void load_music(const char *name);
// Start the loaded stream with a fade-in; loops -1 = for ever.
void play_music(int loops);
// Begin fading out over ms milliseconds.
void music_fadeout(int ms);

void load_sounds();
// Releases the loaded track (tests, before the mixer is closed).
void free_music();
void load_music_list();
const char *get_music_filename();
void previous_music();
void is_music_playing();
void set_sound_volume(int volume);

// Menus: load and play the named track (loops as play_music), but while the
// track before is still fading out, keep it queued instead of waiting for
// the fade, so the screen answers at once. music_update, called on every
// pass of a screen, starts the queued track once the fade-out is over. A
// later load, step or fade-out drops the queue.
void music_queue(const char *name, int loops);
void music_update();
// The queued track's name, "" when none.
const char *music_queued();
void set_music_volume(int volume);

// The playlist as built by load_music_list (tests, debugging).
int get_music_entries();
const char *get_music_entry(int index);
// The current playlist position (tests: start next/previous from a known place).
int get_song_id();
void set_song_id(int id);

#endif
