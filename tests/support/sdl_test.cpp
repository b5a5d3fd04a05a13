// Helpers for tests on SDL's dummy drivers; see sdl_test.h.
#include "support/sdl_test.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

#include "engine/settings.h"
#include "platform/sdl_video.h"

// Runs SDL without a display by forcing its dummy drivers before the video layer starts, then
// feeds synthetic key events through the ordinary SDL queue.
void test_open_video(int w, int h)
{
    // The overwrite flag of 1 replaces drivers already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setScreenWidth(w);
    setScreenHeight(h);
    setFullscreen(0);
    sdl_init();
}

bool test_push_key(int type, int sym)
{
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = (Uint8)type;
    e.key.type = (Uint8)type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = (SDLKey)sym;
    e.key.keysym.mod = KMOD_NONE;
    return SDL_PushEvent(&e) == 0;
}
