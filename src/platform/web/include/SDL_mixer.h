// Sound for the browser build: effects from WAV files and tracker music,
// mixed here and played by the page (src/platform/web/web_mixer.cpp).
#ifndef KORVADEL_WEB_SDL_MIXER_H
#define KORVADEL_WEB_SDL_MIXER_H

#include "SDL.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Mix_Chunk Mix_Chunk;
typedef struct Mix_Music Mix_Music;
typedef enum { MIX_NO_FADING, MIX_FADING_OUT, MIX_FADING_IN } Mix_Fading;

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
int Mix_QuerySpec(int *frequency, Uint16 *format, int *channels);
int Mix_AllocateChannels(int numchans);
Mix_Chunk *Mix_LoadWAV_RW(SDL_RWops *src, int freesrc);
void Mix_FreeChunk(Mix_Chunk *chunk);
int Mix_PlayChannelTimed(int channel, Mix_Chunk *chunk, int loops, int ticks);
int Mix_Volume(int channel, int volume);
Mix_Music *Mix_LoadMUS(const char *file);
void Mix_FreeMusic(Mix_Music *music);
int Mix_FadeInMusic(Mix_Music *music, int loops, int ms);
int Mix_FadeOutMusic(int ms);
Mix_Fading Mix_FadingMusic(void);
int Mix_PlayingMusic(void);
int Mix_VolumeMusic(int volume);

#ifdef __cplusplus
}
#endif

#endif
