// The game's edge: the engine's sounds and music go to the mixer, its
// keyboard reset to the event pump, its end score to the screens. Installed
// before main, so every program built on the screens (the game, the editor's
// test play, the screen tests) plays and shows what the engine asks.
#include "engine/edge.h"
#include "platform/sound.h"
#include "ui/endscreens.h"
#include "ui/events.h"

static const engine_edge game_edge = {
    play_sounds, get_sound_volume, get_music_volume, next_music, load_music,
    play_music,  music_fadeout,    sdl_reset_keyboard, show_endscore,
};

static const bool installed = (engine_edge_install(game_edge), true);
