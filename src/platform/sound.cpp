// Sound effects and music over SDL_mixer; see sound.h.
#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dirent.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/file_read.h"
#include "engine/utils.h"
#include "platform/load_ahead.h"

// The effects, indexed by sound id; an empty slot stays silent.
static Mix_Chunk *sounds[SOUNDS_MAX];

static const char *const sound_files[] = {
    "sounds/start.wav",          "sounds/portal.wav",       "sounds/stone.wav",
    "sounds/diamond.wav",        "sounds/playerbeam.wav",   "sounds/playermove.wav",
    "sounds/monstermove.wav",    "sounds/pickup_diamond.wav", "sounds/teleporter.wav",
    "sounds/pickup_item.wav",    "sounds/pickup_bomb.wav",  "sounds/playerdied.wav",
};
static const int sound_files_num = (int)(sizeof sound_files / sizeof sound_files[0]);

// The playlist: up to 1000 names of 255 characters each.
static char musicfiles[MUSIC_FILES_MAX][256];
static int music_entrys = 0;
// The current playlist track; carries over from game to game.
static int songID = 0;
// The one loaded music stream.
static Mix_Music *music = nullptr;

static int sound_volume = 0;
static int music_volume = 0;

// A track waiting for the one before to finish its fade-out (music_queue).
static char queued_name[256] = "";
static int queued_loops = 0;

// audio=off in the extras file: the game starts without opening audio.
int sound_audio_wanted() { return extras_get(setting::audio); }

// Without an open mixer (audio=off) every effect and music call does nothing.
static bool mixer_ready() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

int sound_open_audio()
{
    if (Mix_OpenAudio(48000, AUDIO_S16LSB, 2, 4096) != 0)
        return 1;
    Mix_AllocateChannels(16);
    return 0;
}

// One effect's file, or null when it cannot be loaded (the slot stays silent).
static Mix_Chunk *load_effect(const std::string &path)
{
    // The mixer opens the file itself, and would wait on a FIFO.
    SDL_RWops *file = file_is_regular(path.c_str()) ? SDL_RWFromFile(path.c_str(), "rb") : nullptr;
    return file != nullptr ? Mix_LoadWAV_RW(file, 1) : nullptr;
}

// The effects loaded ahead (sounds_load_ahead) for the next load_sounds, with
// the paths they came from.
static Mix_Chunk *effects_ahead[SOUNDS_MAX];
static std::string effects_ahead_path[SOUNDS_MAX];
static bool effects_ahead_held = false;

void sounds_load_ahead(side_jobs &jobs)
{
    if (!mixer_ready() || effects_ahead_held)
        return;
    effects_ahead_held = true;
    for (int id = 0; id < sound_files_num; id++) {
        effects_ahead_path[id] = utils_fullname(sound_files[id]);
        jobs.push_back([id]() { effects_ahead[id] = load_effect(effects_ahead_path[id]); });
    }
}

void load_sounds()
{
    if (!mixer_ready())
        return;
    for (int id = 0; id < sound_files_num; id++) {
        const std::string path = utils_fullname(sound_files[id]);
        Mix_Chunk *chunk = nullptr;
        if (effects_ahead_held && effects_ahead_path[id] == path) {
            chunk = effects_ahead[id];
            effects_ahead[id] = nullptr;
        } else {
            chunk = load_effect(path);
        }
        if (sounds[id] != nullptr)
            Mix_FreeChunk(sounds[id]);
        sounds[id] = chunk;
    }
    sounds_drop_ahead();
}

void sounds_drop_ahead()
{
    for (int id = 0; id < sound_files_num; id++) {
        if (effects_ahead[id] != nullptr)
            Mix_FreeChunk(effects_ahead[id]);
        effects_ahead[id] = nullptr;
    }
    effects_ahead_held = false;
}

void play_sound(int id, int channel)
{
    if (id < 0 || id >= SOUNDS_MAX || sounds[id] == nullptr || !mixer_ready())
        return;
    Mix_PlayChannelTimed(channel, sounds[id], 0, -1);
}

void play_sounds(const sound_request *list, int n)
{
    if (n <= 0 || !mixer_ready())
        return;
    // One hold of the mixer's lock for the whole list.
    SDL_LockAudio();
    for (int i = 0; i < n; i++)
        play_sound(list[i].id, list[i].channel);
    SDL_UnlockAudio();
}

static void print_playlist()
{
    for (int i = 0; i < music_entrys; i++)
        printf("test%d %s\n", i, musicfiles[i]);
}

void load_music_list()
{
    int debug = get_config_bool_debug();
    if (debug)
        printf("...getting musiclist\n");
    DIR *dir = opendir(utils_fullname("music/"));
    if (dir == nullptr)
        return;
    int count = 0;
    struct dirent *entry;
    while ((entry = readdir(dir)) != nullptr) {
        const char *name = entry->d_name;
        if (debug)
            printf("found musicfile %s\n", name);
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0 || strcmp(name, "highscore.mod") == 0)
            continue;
        // The playlist holds 1000 names of at most 255 characters; longer
        // names could never be loaded by their full name, so they are skipped.
        if (count >= MUSIC_FILES_MAX || strlen(name) > 255)
            continue;
        snprintf(musicfiles[count], sizeof musicfiles[count], "%s", name);
        count++;
    }
    closedir(dir);
    music_entrys = count;
    if (debug) {
        printf("%d Files found\n", count);
        print_playlist();
        printf("sort...\n");
    }
    char *names[MUSIC_FILES_MAX];
    for (int i = 0; i < music_entrys; i++)
        names[i] = musicfiles[i];
    sortarray(names, music_entrys);
    if (debug)
        print_playlist();
}

const char *get_music_filename()
{
    if (songID < 0 || songID >= music_entrys)
        return "";
    return musicfiles[songID];
}

void free_music()
{
    if (music != nullptr) {
        Mix_FreeMusic(music);
        music = nullptr;
    }
}

// The mixer makes a new track wait until the old one has faded out (both
// freeing the old stream and fading in the new one block until then).
static bool music_fading_out() { return Mix_PlayingMusic() && Mix_FadingMusic() == MIX_FADING_OUT; }

void music_queue(const char *name, int loops)
{
    queued_name[0] = '\0';
    if (mixer_ready() && music_fading_out()) {
        snprintf(queued_name, sizeof queued_name, "%s", name);
        queued_loops = loops;
        return;
    }
    load_music(name);
    play_music(loops);
}

void music_update()
{
    if (queued_name[0] == '\0' || !mixer_ready() || Mix_PlayingMusic())
        return;
    char name[256];
    snprintf(name, sizeof name, "%s", queued_name);
    queued_name[0] = '\0';
    load_music(name);
    play_music(queued_loops);
}

const char *music_queued() { return queued_name; }

void load_music(const char *name)
{
    queued_name[0] = '\0';
    char path[512];
    snprintf(path, sizeof path, "/music/%s", name);
    if (get_config_bool_debug())
        printf("loading musicfile %s\n", path);
    // The menus load their track over the one before (already faded out);
    // release that one instead of leaking it on every visit.
    free_music();
    if (!mixer_ready())
        return;
    const char *file = utils_fullname(path);
    music = file_is_regular(file) ? Mix_LoadMUS(file) : nullptr;
    Mix_VolumeMusic(music_volume);
}

void play_music(int loops)
{
    if (!mixer_ready())
        return;
    if (Mix_FadeInMusic(music, loops, 1500) == -1)
        printf("Mix_FadeInMusic: %s\n", SDL_GetError());
}

void next_music()
{
    queued_name[0] = '\0';
    free_music();
    if (music_entrys <= 0)
        return;
    songID++;
    if (songID >= music_entrys)
        songID = 0;
    load_music(get_music_filename());
    play_music(0);
}

void previous_music()
{
    queued_name[0] = '\0';
    free_music();
    if (music_entrys <= 0)
        return;
    songID--;
    if (songID >= music_entrys)  // the list shrank since the last rebuild
        songID = music_entrys - 1;
    if (songID < 0)
        songID = music_entrys - 1;
    load_music(get_music_filename());
    play_music(0);
}

void is_music_playing()
{
    if (mixer_ready() && Mix_PlayingMusic() != 1)
        next_music();
}

void music_fadeout(int ms)
{
    queued_name[0] = '\0';
    if (!mixer_ready())
        return;
    while (Mix_FadeOutMusic(ms) == 0 && Mix_PlayingMusic())
        SDL_Delay(100);
}

void set_sound_volume(int volume)
{
    if (mixer_ready())
        Mix_Volume(-1, volume);
    sound_volume = volume;
}

void set_music_volume(int volume)
{
    if (mixer_ready())
        Mix_VolumeMusic(volume);
    music_volume = volume;
}

int get_sound_volume() { return sound_volume; }
int get_music_volume() { return music_volume; }
int get_music_entries() { return music_entrys; }

const char *get_music_entry(int index)
{
    if (index < 0 || index >= music_entrys)
        return "";
    return musicfiles[index];
}

int get_song_id() { return songID; }
void set_song_id(int id) { songID = id; }
