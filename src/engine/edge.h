// What the engine hands to whatever shows and plays the game: sounds, music,
// the keyboard reset after a level start and the end-score screen. The
// engine never links to the platform or the screens: the program installs an
// engine_edge (the game's is src/ui/game_edge.cpp; engine tests install a
// recording one, tests/support/edge_record). Without one, nothing is played
// or shown and the volumes read 0.
#ifndef KORVADEL_EDGE_H
#define KORVADEL_EDGE_H

#include <cstdint>

// A sound the rules ask for: effect id (0..11), mixing channel (-1 = first
// free one).
struct sound_request {
    int8_t id;
    int8_t channel;
};

// Every member may be null: then the call does nothing (a volume reads 0,
// the end-score screen answers 0).
struct engine_edge {
    // Plays a tick's requests in their order, one by one.
    void (*play_sounds)(const sound_request *list, int n);
    // The volumes last set, 0..128 (the configuration file saves them).
    int (*sound_volume)();
    int (*music_volume)();
    // Music: step the playlist and play the new track once.
    void (*next_music)();
    // Music: load the named file of the music directory as the stream.
    void (*load_music)(const char *name);
    // Music: start the loaded stream with a fade-in; loops -1 = for ever.
    void (*play_music)(int loops);
    // Music: begin fading out over ms milliseconds.
    void (*music_fadeout)(int ms);
    // A level has started: keys latched before it are forgotten.
    void (*reset_keyboard)();
    // The end-of-mappack score screen; 1 when left with Return.
    int (*show_endscore)();
};

// Installs e (kept by reference: it must outlive its use) as the edge.
void engine_edge_install(const engine_edge &e);
// The installed edge (an empty one before any install).
const engine_edge &engine_edge_current();

// The engine's calls through the installed edge.
inline void edge_play_sounds(const sound_request *list, int n)
{
    if (engine_edge_current().play_sounds)
        engine_edge_current().play_sounds(list, n);
}
inline int edge_get_sound_volume() { return engine_edge_current().sound_volume ? engine_edge_current().sound_volume() : 0; }
inline int edge_get_music_volume() { return engine_edge_current().music_volume ? engine_edge_current().music_volume() : 0; }
inline void edge_next_music()
{
    if (engine_edge_current().next_music)
        engine_edge_current().next_music();
}
inline void edge_load_music(const char *name)
{
    if (engine_edge_current().load_music)
        engine_edge_current().load_music(name);
}
inline void edge_play_music(int loops)
{
    if (engine_edge_current().play_music)
        engine_edge_current().play_music(loops);
}
inline void edge_music_fadeout(int ms)
{
    if (engine_edge_current().music_fadeout)
        engine_edge_current().music_fadeout(ms);
}
inline void edge_reset_keyboard()
{
    if (engine_edge_current().reset_keyboard)
        engine_edge_current().reset_keyboard();
}
inline int edge_show_endscore() { return engine_edge_current().show_endscore ? engine_edge_current().show_endscore() : 0; }

#endif
