// Recording stand-ins for the engine's calls to the edge (sounds, music,
// keyboard reset, end-score screen), so tests can assert what was asked.
#ifndef KORVADEL_TEST_EDGE_RECORD_H
#define KORVADEL_TEST_EDGE_RECORD_H

#include <string>
#include <vector>

struct sound_call {
    int id;
    int channel;
};

extern std::vector<sound_call> edge_sounds;   // every play_sound
extern std::vector<std::string> edge_music;   // "next", "load <name>", "play <loops>", "fadeout <ms>"
extern int edge_keyboard_resets;              // sdl_reset_keyboard calls
extern int edge_sound_volume;
extern int edge_music_volume;

extern int edge_endscore_calls;   // show_endscore calls
extern int edge_endscore_result;  // what show_endscore returns

// The recording calls themselves (the engine reaches them through the
// installed edge; a test may call them as the edge would).
void play_sound(int id, int channel);
void next_music();
void load_music(const char *name);
void play_music(int loops);
void music_fadeout(int ms);
int get_sound_volume();
int get_music_volume();
void sdl_reset_keyboard();
int show_endscore();

// Forgets every recorded call (sounds, music, keyboard, end score).
void edge_record_clear();
// Number of play_sound calls with this id (and channel, unless -2).
int edge_sound_count(int id, int channel = -2);

#endif
