// Helpers for tests that run the platform layer on SDL's dummy drivers.
#ifndef KORVADEL_TEST_SDL_TEST_H
#define KORVADEL_TEST_SDL_TEST_H

// Opens a w x h window on the dummy video and audio drivers (sdl_init).
void test_open_video(int w, int h);

// Puts one key event (SDL_KEYDOWN or SDL_KEYUP) for sym on SDL's queue;
// false when the queue refused it.
bool test_push_key(int type, int sym);

#endif
