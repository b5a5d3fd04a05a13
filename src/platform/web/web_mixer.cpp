// Sound for the browser build: 16 channels of effects from WAV files and one
// music stream from a tracker module (through libxmp where the build has
// it), mixed into 48 kHz stereo. The page's audio callback pulls the mix
// with web_mix; fades follow the clock, so a game waiting for a fade ends
// its wait even while the browser keeps the sound off (before the first
// click, or in a hidden tab).
#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emscripten.h>
#include <string>
#include <vector>
#if defined(KORVADEL_WEB_XMP)
#include <xmp.h>
#endif

// Keeps sound as mono float samples, already at the output rate, so that mixing an effect is only
// scaling and adding. Mix_OpenAudio must succeed before anything can play; loading works without
// it. The play calls only set shared state, namely the channels, the current music and its fade,
// and web_mix reads and advances that state each time the page wants sound. Channels and the music
// pointer refer to objects the caller owns, so the free functions detach them before deleting.
bool web_rw_take(SDL_RWops *rw, std::vector<unsigned char> &bytes, std::string &why);

struct Mix_Chunk {
    std::vector<float> samples;  // mono, 48 kHz
};

struct Mix_Music {
    // The module file as read; it is parsed only when Mix_FadeInMusic starts it.
    std::vector<unsigned char> bytes;
};

namespace {

const int rate = 48000;
bool mixer_open = false;
// A count, so nested locks work: effects resume when the last lock is released.
int lock_depth = 0;

struct channel {
    const Mix_Chunk *chunk = nullptr;
    // Index of the next sample to mix.
    size_t at = 0;
    int volume = 128;
};
// Eight until Mix_AllocateChannels resizes it.
std::vector<channel> channels(8);

// The music: what plays, how loud, and its fade as times on the clock.
const Mix_Music *music = nullptr;
int music_volume = 128;
bool music_on = false;
Uint32 fade_start = 0, fade_end = 0;
bool fading_in = false, fading_out = false;
#if defined(KORVADEL_WEB_XMP)
xmp_context player = nullptr;
// In libxmp's terms: the number of passes to play, 0 meaning no end.
int music_loops = 1;
#endif

// WAV numbers are little-endian: bytes 80 BB 00 00 give 48000. The cast keeps a top byte of 128 or
// more from overflowing a signed int.
uint32_t read32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t read16(const unsigned char *p) { return (uint16_t)(p[0] | p[1] << 8); }

// The fade's share of the full volume now, 0..1; ends a finished fade-out.
float fade_now()
{
    const Uint32 now = SDL_GetTicks();
    // This also runs from the query functions, so a fade-out ends even if web_mix is never called.
    if (fading_out && now >= fade_end) {
        fading_out = false;
        music_on = false;
        music = nullptr;
    }
    if (fading_in && now >= fade_end)
        fading_in = false;
    if (!fading_in && !fading_out)
        return 1.0f;
    const float span = fade_end > fade_start ? (float)(fade_end - fade_start) : 1.0f;
    const float done = (float)(now - fade_start) / span;
    // For a 2000 ms fade, 500 ms in, this is 0.25 when fading in and 0.75 when fading out.
    return fading_in ? done : 1.0f - done;
}

void stop_music()
{
    music_on = false;
    fading_in = fading_out = false;
    music = nullptr;
#if defined(KORVADEL_WEB_XMP)
    if (player != nullptr) {
        xmp_end_player(player);
        xmp_release_module(player);
    }
#endif
}

}  // namespace

EM_JS(int, web_audio_start, (int rate), { return Module.korvadelAudioStart ? Module.korvadelAudioStart(rate) : 0; });

extern "C" void SDL_LockAudio(void) { lock_depth++; }
extern "C" void SDL_UnlockAudio(void)
{
    // An unlock without a lock is ignored, keeping the count from going negative.
    if (lock_depth > 0)
        lock_depth--;
}

// The arguments are ignored: output is 48 kHz stereo whatever was asked, so callers should read
// the real values with Mix_QuerySpec.
extern "C" int Mix_OpenAudio(int, Uint16, int, int)
{
    if (web_audio_start(rate) != 0) {
        SDL_SetError("the browser gives no sound");
        return -1;
    }
#if defined(KORVADEL_WEB_XMP)
    // Made once and kept, so opening again reuses the same player.
    if (player == nullptr)
        player = xmp_create_context();
#endif
    mixer_open = true;
    return 0;
}

extern "C" int Mix_QuerySpec(int *frequency, Uint16 *format, int *count)
{
    if (!mixer_open)
        return 0;
    if (frequency != nullptr)
        *frequency = rate;
    if (format != nullptr)
        *format = AUDIO_S16LSB;
    if (count != nullptr)
        *count = 2;
    return 1;
}

extern "C" int Mix_AllocateChannels(int n)
{
    // Other values change nothing, so -1 merely asks for the count. Shrinking cuts off sounds on
    // the removed channels.
    if (n >= 0 && n <= 64)
        channels.resize((size_t)n);
    return (int)channels.size();
}

// PCM WAV files, 8 or 16 bits, mono or stereo, at any rate: kept as mono
// at the mixer's rate.
extern "C" Mix_Chunk *Mix_LoadWAV_RW(SDL_RWops *src, int)
{
    std::vector<unsigned char> b;
    std::string why;
    // web_rw_take frees src whether or not the read succeeds, so the caller must not use it again.
    if (src == nullptr || !web_rw_take(src, b, why)) {
        SDL_SetError("%s", why.c_str());
        return nullptr;
    }
    if (b.size() < 12 || memcmp(b.data(), "RIFF", 4) != 0 || memcmp(b.data() + 8, "WAVE", 4) != 0) {
        SDL_SetError("not a WAV file");
        return nullptr;
    }
    int chans = 0, bits = 0, in_rate = 0;
    const unsigned char *data = nullptr;
    size_t data_len = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t len = read32(&b[at + 4]);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap. A chunk
        // claiming more bytes than remain ends the walk.
        if (len > b.size() - body)
            break;
        if (memcmp(&b[at], "fmt ", 4) == 0 && len >= 16) {
            if (read16(&b[body]) != 1)
                break;  // not plain PCM
            chans = read16(&b[body + 2]);
            in_rate = (int)read32(&b[body + 4]);
            bits = read16(&b[body + 14]);
        } else if (memcmp(&b[at], "data", 4) == 0) {
            data = &b[body];
            data_len = len;
        }
        // RIFF chunks are padded to even length: a body at 20 with length 5 puts the next header
        // at 26.
        at = body + len + (len & 1);
    }
    // Checked after the walk, so the order of the chunks does not matter. It also keeps the
    // divisors below from being zero.
    if (data == nullptr || (chans != 1 && chans != 2) || (bits != 8 && bits != 16) || in_rate < 1000 ||
        in_rate > 192000) {
        SDL_SetError("an unplayable WAV file");
        return nullptr;
    }
    const size_t frame = (size_t)chans * bits / 8;
    // A partial frame at the end is dropped: 10 bytes of 16-bit stereo, 4 bytes a frame, make 2
    // frames.
    const size_t frames = data_len / frame;
    std::vector<float> mono(frames);
    for (size_t i = 0; i < frames; i++) {
        float sum = 0;
        for (int c = 0; c < chans; c++) {
            const unsigned char *s = data + i * frame + (size_t)c * bits / 8;
            // 16-bit samples are signed, 8-bit ones unsigned around 128, so a byte of 0 becomes -1
            // and 128 becomes silence.
            sum += bits == 16 ? (float)(int16_t)read16(s) / 32768.0f : ((float)s[0] - 128.0f) / 128.0f;
        }
        mono[i] = sum / (float)chans;
    }
    Mix_Chunk *chunk = new Mix_Chunk;
    if (in_rate == rate) {
        chunk->samples = std::move(mono);
    } else {
        // Length scales with the rates: 22050 frames at 22050 Hz become 48000.
        const size_t out_frames = (size_t)((double)frames * rate / in_rate);
        chunk->samples.resize(out_frames);
        for (size_t i = 0; i < out_frames; i++) {
            // Linear interpolation: from 24000 Hz, output 3 falls at 1.5, halfway between input
            // samples 1 and 2.
            const double pos = (double)i * in_rate / rate;
            const size_t k = (size_t)pos;
            const float f = (float)(pos - (double)k);
            // Past the last frame both neighbours are held at it, so the end never reads outside
            // mono.
            const float a = mono[k < frames ? k : frames - 1], c = mono[k + 1 < frames ? k + 1 : frames - 1];
            chunk->samples[i] = a + (c - a) * f;
        }
    }
    return chunk;
}

extern "C" void Mix_FreeChunk(Mix_Chunk *chunk)
{
    // Without this, web_mix would go on reading freed samples.
    for (channel &c : channels)
        if (c.chunk == chunk)
            c.chunk = nullptr;
    delete chunk;
}

// Loops and ticks are ignored, so an effect plays once to its end. Naming a busy channel replaces
// its sound.
extern "C" int Mix_PlayChannelTimed(int which, Mix_Chunk *chunk, int, int)
{
    if (chunk == nullptr || !mixer_open)
        return -1;
    if (which < 0) {
        // A negative number takes the first idle channel; when all are busy the sound is refused
        // with -1.
        for (size_t i = 0; i < channels.size(); i++)
            if (channels[i].chunk == nullptr) {
                which = (int)i;
                break;
            }
        if (which < 0)
            return -1;
    }
    if (which >= (int)channels.size())
        return -1;
    channels[(size_t)which].chunk = chunk;
    channels[(size_t)which].at = 0;
    return which;
}

extern "C" int Mix_Volume(int which, int volume)
{
    // A negative channel addresses them all and returns channel 0's volume after the change,
    // unlike the single case, which returns the old one. A negative volume only queries.
    if (which < 0) {
        for (channel &c : channels)
            if (volume >= 0)
                c.volume = volume > 128 ? 128 : volume;
        return channels.empty() ? 0 : channels[0].volume;
    }
    if (which >= (int)channels.size())
        return 0;
    const int old = channels[(size_t)which].volume;
    if (volume >= 0)
        channels[(size_t)which].volume = volume > 128 ? 128 : volume;
    return old;
}

extern "C" Mix_Music *Mix_LoadMUS(const char *file)
{
    SDL_RWops *rw = SDL_RWFromFile(file, "rb");
    Mix_Music *m = new Mix_Music;
    std::string why;
    if (rw == nullptr || !web_rw_take(rw, m->bytes, why)) {
        SDL_SetError("%s", why.c_str());
        delete m;
        return nullptr;
    }
    return m;
}

extern "C" void Mix_FreeMusic(Mix_Music *m)
{
    if (m == nullptr)
        return;
    // Stopped before the delete, so music is not left pointing at freed memory.
    if (m == music)
        stop_music();
    delete m;
}

extern "C" int Mix_FadeInMusic(Mix_Music *m, int loops, int ms)
{
    if (m == nullptr || !mixer_open) {
        SDL_SetError("no music to play");
        return -1;
    }
    // The player holds one module, so the old one is released before the next is loaded. If that
    // load fails, nothing is playing.
    stop_music();
#if defined(KORVADEL_WEB_XMP)
    if (xmp_load_module_from_memory(player, m->bytes.data(), (long)m->bytes.size()) != 0) {
        SDL_SetError("the music cannot be read");
        return -1;
    }
    xmp_start_player(player, rate, 0);
    // Negative loops means endless, and 0 still plays once.
    music_loops = loops < 0 ? 0 : (loops == 0 ? 1 : loops);
#else
    (void)loops;
#endif
    music = m;
    music_on = true;
    fade_start = SDL_GetTicks();
    fade_end = fade_start + (Uint32)(ms > 0 ? ms : 0);
    fading_in = ms > 0;
    return 0;
}

extern "C" int Mix_FadeOutMusic(int ms)
{
    if (!music_on)
        return 0;
    if (ms <= 0) {
        stop_music();
        return 1;
    }
    // A repeated call keeps the first fade's end time, so asking again cannot prolong it.
    if (fading_out)
        return 1;
    // fade_now tests fading_in first, so leaving it set would make the level rise instead of fall.
    fading_in = false;
    fading_out = true;
    fade_start = SDL_GetTicks();
    fade_end = fade_start + (Uint32)ms;
    return 1;
}

extern "C" Mix_Fading Mix_FadingMusic(void)
{
    // Called for its effect on the flags, not its value: it retires a finished fade before the
    // answer is given.
    fade_now();
    return fading_out ? MIX_FADING_OUT : (fading_in ? MIX_FADING_IN : MIX_NO_FADING);
}

extern "C" int Mix_PlayingMusic(void)
{
    fade_now();
    return music_on ? 1 : 0;
}

extern "C" int Mix_VolumeMusic(int volume)
{
    const int old = music_volume;
    if (volume >= 0)
        music_volume = volume > 128 ? 128 : volume;
    return old;
}

// The page's audio callback: frames of interleaved stereo into out.
extern "C" EMSCRIPTEN_KEEPALIVE void web_mix(float *out, int frames)
{
    if (out == nullptr || frames <= 0)
        return;
    // Everything below adds to the buffer, so it must start silent, and it stays so on an early
    // return.
    memset(out, 0, sizeof(float) * 2 * (size_t)frames);
    if (!mixer_open)
        return;
#if defined(KORVADEL_WEB_XMP)
    const float fade = fade_now();
    if (music_on && player != nullptr) {
        static std::vector<int16_t> buf;
        buf.resize((size_t)frames * 2);
        // The size is in bytes: two 16-bit samples a frame make 4. A nonzero result, as at the
        // module's end, stops the music.
        if (xmp_play_buffer(player, buf.data(), frames * 4, music_loops) != 0) {
            stop_music();
        } else {
            // Combines fade, volume and scaling to 1.0: with no fade and volume 64, a sample of
            // 16384 becomes 0.25.
            const float g = fade * (float)music_volume / 128.0f / 32768.0f;
            for (int i = 0; i < frames * 2; i++)
                out[i] += (float)buf[(size_t)i] * g;
        }
    }
#else
    fade_now();
#endif
    // Music is already in the buffer and plays on; effects keep their positions while locked.
    if (lock_depth > 0)
        return;  // the game is starting effects: they join the next mix
    for (channel &c : channels) {
        if (c.chunk == nullptr)
            continue;
        const float g = (float)c.volume / 128.0f;
        const std::vector<float> &s = c.chunk->samples;
        int i = 0;
        for (; i < frames && c.at < s.size(); i++, c.at++) {
            out[2 * i] += s[c.at] * g;
            out[2 * i + 1] += s[c.at] * g;
        }
        // Clearing the chunk marks the channel idle for Mix_PlayChannelTimed.
        if (c.at >= s.size())
            c.chunk = nullptr;
    }
    // Sums can pass full scale: two effects at 0.8 make 1.6, cut to 1.0.
    for (int i = 0; i < frames * 2; i++)
        out[i] = out[i] > 1.0f ? 1.0f : (out[i] < -1.0f ? -1.0f : out[i]);
}
