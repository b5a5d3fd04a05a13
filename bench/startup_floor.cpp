// The start-up floor: what any SDL 1.2 game must do before its first frame
// (SDL itself, a 640 x 480 window, the audio device at the game's settings)
// and one flip. Run under the start-up probe like the game.
#include <SDL.h>
#include <SDL_mixer.h>

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) == -1)
        return 1;
    SDL_Surface *screen = SDL_SetVideoMode(640, 480, 0, SDL_DOUBLEBUF | SDL_RESIZABLE | SDL_HWSURFACE);
    if (screen == nullptr)
        return 1;
    if (Mix_OpenAudio(48000, AUDIO_S16LSB, 2, 4096) != 0)
        return 1;
    Mix_AllocateChannels(16);
    SDL_FillRect(screen, nullptr, 0);
    SDL_Flip(screen);
    return 0;
}
