// Sound effects and music over SDL_mixer; see sound.h.
#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

static int sound_volume = 0;
static int music_volume = 0;

int sound_open_audio()
{
    if (Mix_OpenAudio(48000, AUDIO_S16LSB, 2, 4096) != 0)
        return 1;
    Mix_AllocateChannels(16);
    return 0;
}

// Placeholder bodies until the sound module is written.
void load_sounds() {}
void play_sound(int id, int channel) { (void)id; (void)channel; }
void load_music_list() {}
const char *get_music_filename() { return ""; }
void load_music(const char *name) { (void)name; }
void play_music(int loops) { (void)loops; }
void next_music() {}
void previous_music() {}
void is_music_playing() {}
void music_fadeout(int ms) { (void)ms; }
void set_sound_volume(int volume) { sound_volume = volume; }
void set_music_volume(int volume) { music_volume = volume; }
int get_sound_volume() { return sound_volume; }
int get_music_volume() { return music_volume; }
int get_music_entries() { return 0; }
const char *get_music_entry(int index) { (void)index; return ""; }
