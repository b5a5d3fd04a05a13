// Events, timers and pads for the browser build. The page (web/page.js)
// hands in its keys, already as the game's key numbers, and the window's
// size; the pads are read from the browser's Gamepad interface whenever the
// game looks for events, and laid out as the native game sees a pad.
#include <SDL.h>
#include <cstring>
#include <deque>
#include <emscripten.h>

#include "platform/web/web_files.h"
#include "platform/web/web_keys.h"

namespace {

std::deque<SDL_Event> pending;
const size_t pending_max = 4096;  // a page that hands in more loses the oldest
double started_ms = 0;

void push(const SDL_Event &e)
{
    if (pending.size() >= pending_max)
        pending.pop_front();
    pending.push_back(e);
}

// A pad as the game sees it: 11 buttons, 6 axes, 1 hat.
struct pad_state {
    bool connected = false;
    char name[64] = "";
    bool buttons[11] = {};
    Sint16 axes[6] = {};
    Uint8 hat = 0;
};
const int pads_max = 8;
pad_state pads[pads_max];
bool pad_events = true;

}  // namespace

struct SDL_Joystick {
    int index;
};
static SDL_Joystick joystick_handles[pads_max];

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_push_key(int down, int key, int alt)
{
    if (key <= 0 || key >= SDLK_LAST)
        return;
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    push(e);
}

EMSCRIPTEN_KEEPALIVE void web_push_resize(int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_VIDEORESIZE;
    e.resize.type = e.type;
    e.resize.w = w;
    e.resize.h = h;
    push(e);
}

// One pad's state as the page read it: the native layout's buttons (0 A,
// 1 B, 2 X, 3 Y, 4 and 5 the shoulders, 6 Back, 7 Start, 8 the middle
// button, 9 and 10 the sticks), its axes (0 and 1 the left stick, 2 the
// left trigger, 3 and 4 the right stick, 5 the right trigger) and the hat
// bits. Changes become events as a native pad's would.
EMSCRIPTEN_KEEPALIVE void web_pad_state(int index, int connected, int buttons, int a0, int a1, int a2, int a3,
                                        int a4, int a5, int hat)
{
    if (index < 0 || index >= pads_max)
        return;
    pad_state &p = pads[index];
    p.connected = connected != 0;
    if (!p.connected)
        return;
    const int axes[6] = {a0, a1, a2, a3, a4, a5};
    SDL_Event e;
    for (int b = 0; b < 11; b++) {
        const bool down = (buttons >> b) & 1;
        if (down == p.buttons[b])
            continue;
        p.buttons[b] = down;
        if (!pad_events)
            continue;
        memset(&e, 0, sizeof e);
        e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.type = e.type;
        e.jbutton.which = (Uint8)index;
        e.jbutton.button = (Uint8)b;
        push(e);
    }
    for (int a = 0; a < 6; a++) {
        const Sint16 v = (Sint16)(axes[a] < -32768 ? -32768 : (axes[a] > 32767 ? 32767 : axes[a]));
        if (v == p.axes[a])
            continue;
        p.axes[a] = v;
        if (!pad_events)
            continue;
        memset(&e, 0, sizeof e);
        e.type = SDL_JOYAXISMOTION;
        e.jaxis.type = e.type;
        e.jaxis.which = (Uint8)index;
        e.jaxis.axis = (Uint8)a;
        e.jaxis.value = v;
        push(e);
    }
    if ((Uint8)(hat & 15) != p.hat) {
        p.hat = (Uint8)(hat & 15);
        if (pad_events) {
            memset(&e, 0, sizeof e);
            e.type = SDL_JOYHATMOTION;
            e.jhat.type = e.type;
            e.jhat.which = (Uint8)index;
            e.jhat.value = p.hat;
            push(e);
        }
    }
}

EMSCRIPTEN_KEEPALIVE void web_pad_name(int index, const char *name)
{
    if (index >= 0 && index < pads_max && name != nullptr)
        snprintf(pads[index].name, sizeof pads[index].name, "%s", name);
}

}  // extern "C"

EM_JS(void, web_read_pads, (), { if (Module.korvadelReadPads) Module.korvadelReadPads(); });

// A tape the page was given to watch: played from the next look for events,
// wherever the game waits (the handler is the game's, web/main_web.cpp).
void (*web_watch_handler)() = nullptr;
static bool watch_requested = false;
extern "C" EMSCRIPTEN_KEEPALIVE void web_watch_request() { watch_requested = true; }

extern "C" int SDL_PollEvent(SDL_Event *event)
{
    static bool watching = false;
    if (watch_requested && web_watch_handler != nullptr && !watching) {
        watch_requested = false;
        watching = true;
        web_watch_handler();
        watching = false;
    }
    if (pending.empty()) {
        web_read_pads();
        // The browser runs its own work (keys, audio, drawing) only while
        // the game waits; a game busy for long still lets it in.
        static double last_yield = 0;
        const double now = emscripten_get_now();
        if (now - last_yield > 200) {
            last_yield = now;
            emscripten_sleep(0);
        }
    }
    if (pending.empty())
        return 0;
    if (event != nullptr) {
        *event = pending.front();
        pending.pop_front();
    }
    return 1;
}

extern "C" const char *SDL_GetKeyName(SDLKey key) { return web_key_name(key); }
extern "C" int SDL_EnableKeyRepeat(int, int) { return 0; }

extern "C" int SDL_Init(Uint32) { started_ms = emscripten_get_now(); return 0; }
extern "C" int SDL_InitSubSystem(Uint32) { return 0; }
extern "C" void SDL_QuitSubSystem(Uint32) {}
extern "C" void SDL_Quit(void) {}

extern "C" Uint32 SDL_GetTicks(void) { return (Uint32)(emscripten_get_now() - started_ms); }
// When the game last woke from a wait: the frame's work is counted from here
// to the frame on the page (web_video.cpp).
double web_last_wake_ms = 0;

extern "C" void SDL_Delay(Uint32 ms)
{
    emscripten_sleep(ms);
    web_last_wake_ms = emscripten_get_now();
}

extern "C" int SDL_NumJoysticks(void)
{
    web_read_pads();
    int n = 0;
    while (n < pads_max && pads[n].connected)
        n++;
    return n;
}

extern "C" const char *SDL_JoystickName(int index)
{
    return index >= 0 && index < pads_max && pads[index].connected ? pads[index].name : nullptr;
}

extern "C" SDL_Joystick *SDL_JoystickOpen(int index)
{
    if (index < 0 || index >= pads_max || !pads[index].connected)
        return nullptr;
    joystick_handles[index].index = index;
    return &joystick_handles[index];
}

extern "C" void SDL_JoystickClose(SDL_Joystick *) {}
extern "C" int SDL_JoystickNumAxes(SDL_Joystick *j) { return j != nullptr ? 6 : 0; }
extern "C" int SDL_JoystickNumButtons(SDL_Joystick *j) { return j != nullptr ? 11 : 0; }
extern "C" int SDL_JoystickNumHats(SDL_Joystick *j) { return j != nullptr ? 1 : 0; }

extern "C" int SDL_JoystickEventState(int state)
{
    if (state == SDL_ENABLE || state == SDL_IGNORE)
        pad_events = state == SDL_ENABLE;
    return pad_events ? SDL_ENABLE : SDL_IGNORE;
}

// Files for the sound loader: the path is kept and read whole when loaded.
struct SDL_RWops {
    std::string path;
};

extern "C" SDL_RWops *SDL_RWFromFile(const char *file, const char *)
{
    if (file == nullptr)
        return nullptr;
    SDL_RWops *rw = new SDL_RWops;
    rw->path = file;
    return rw;
}

// Used by the mixer: reads and frees the file.
bool web_rw_take(SDL_RWops *rw, std::vector<unsigned char> &bytes, std::string &why)
{
    const bool ok = web_read_file(rw->path.c_str(), 16u << 20, bytes, why);
    delete rw;
    return ok;
}

// The page's key codes as the game's numbers (0 for a key it has none for).
extern "C" EMSCRIPTEN_KEEPALIVE int web_key_number(const char *code) { return web_key_from_code(code); }
