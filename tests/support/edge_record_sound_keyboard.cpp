// Recording stand-ins for sounds, music and the keyboard reset.
#include "support/edge_record.h"

#include "engine/edge.h"

// The engine's calls come here (installed before main).
void play_sound(int id, int channel);
void play_sounds(const sound_request *list, int n);

std::vector<sound_call> edge_sounds;
std::vector<std::string> edge_music;
int edge_keyboard_resets = 0;
int edge_sound_volume = 0;
int edge_music_volume = 0;

void play_sound(int id, int channel) { edge_sounds.push_back({id, channel}); }
void next_music() { edge_music.push_back("next"); }
void load_music(const char *name) { edge_music.push_back(std::string("load ") + name); }
void play_music(int loops) { edge_music.push_back("play " + std::to_string(loops)); }
void music_fadeout(int ms) { edge_music.push_back("fadeout " + std::to_string(ms)); }
int get_sound_volume() { return edge_sound_volume; }
int get_music_volume() { return edge_music_volume; }
void sdl_reset_keyboard() { edge_keyboard_resets++; }

// The two volumes stay as the test set them, but edge_endscore_result goes back to 0. As
// scenario_load ends with this call, a test sets that result after loading.
void edge_record_clear()
{
    edge_sounds.clear();
    edge_music.clear();
    edge_keyboard_resets = 0;
    edge_endscore_calls = 0;
    edge_endscore_result = 0;
}

// -2 stands for any channel, which leaves -1 free to be asked for as a channel of its own.
int edge_sound_count(int id, int channel)
{
    int n = 0;
    for (const sound_call &c : edge_sounds)
        if (c.id == id && (channel == -2 || c.channel == channel))
            n++;
    return n;
}

void play_sounds(const sound_request *list, int n)
{
    for (int i = 0; i < n; i++)
        play_sound(list[i].id, list[i].channel);
}

// The entries are matched by position, so their order must follow the fields of engine_edge.
static const engine_edge record_edge = {
    play_sounds,
    [] { return edge_sound_volume; },
    [] { return edge_music_volume; },
    next_music,
    load_music,
    play_music,
    music_fadeout,
    sdl_reset_keyboard,
    show_endscore,
};
// Exists only for its initialiser, which installs the edge before main. The vectors above are
// constructed earlier, as variables of one file are initialised in order.
static const bool installed = (engine_edge_install(record_edge), true);
