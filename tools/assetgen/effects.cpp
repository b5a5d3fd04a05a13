// The twelve sound effects: short synthesised WAV files, 48000 Hz, 16-bit mono.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "assetgen.h"

// Builds each sound effect as a buffer of doubles and stores it as a WAV file under the sounds
// folder. Every block in write_effects follows the same path: make a silent wave, fill it with
// noise or mix tones into it, filter some of them with lowpass, then call finish and last
// write_wav. Tones add to what is already there, so layers can overlap, and a tone added after
// lowpass stays unfiltered. finish has to come after all mixing, because it sets the final
// loudness. Noise comes from fixed seeds, so repeated runs give the same samples.
static const double PI = 3.14159265358979323846;
static const int RATE = 48000;

// Mono samples at RATE, with 1.0 as full scale; values may exceed that until finish rescales them.
typedef std::vector<double> wave;

struct rng {
    uint32_t s;
    explicit rng(uint32_t seed) : s(seed) {}
    double next()  // -1..1
    {
        // A linear congruential step that wraps modulo 2^32. The lowest eight bits are dropped
        // because they repeat after short periods; the next sixteen map 0..65535 to -1 up to just
        // under 1.
        s = s * 1664525u + 1013904223u;
        return ((s >> 8) & 0xffff) / 32768.0 - 1.0;
    }
};

// The length is cut to whole samples: 0.2 seconds gives 9600.
static wave make(double seconds) { return wave((size_t)(seconds * RATE), 0.0); }

// Falls from 1 at t = 0 to about 0.37 at t = decay, both in seconds. A negative t would give more
// than 1.
static double env_exp(double t, double decay) { return std::exp(-t / decay); }

// One-pole low-pass with a cutoff that may change over time.
static void lowpass(wave &w, const std::function<double(double)> &cutoff_hz)
{
    double y = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double fc = cutoff_hz((double)i / RATE);
        // Share of the gap to the input that is closed per sample. A cutoff of 1200 Hz gives about
        // 0.145; any positive cutoff keeps it between 0 and 1, so the filter cannot run away.
        double a = 1 - std::exp(-2 * PI * fc / RATE);
        y += a * (w[i] - y);
        w[i] = y;
    }
}

// Tone with a pitch curve; shape 0 sine, 1 soft square, 2 triangle.
static void add_tone(wave &w, double start, double len, const std::function<double(double)> &freq,
                     const std::function<double(double)> &amp, int shape)
{
    // Phase counts cycles and is summed sample by sample. Computing it as freq(t) * t instead
    // would bend the pitch wrongly whenever freq changes.
    double phase = 0;
    size_t s0 = (size_t)(start * RATE), n = (size_t)(len * RATE);
    // A tone reaching past the end of the wave is cut off there. Both freq and amp get the time
    // since the tone's own start, not since the start of the wave.
    for (size_t i = 0; i < n && s0 + i < w.size(); i++) {
        double t = (double)i / RATE;
        phase += freq(t) / RATE;
        double p = phase - std::floor(phase);
        double v;
        if (shape == 0)
            v = std::sin(2 * PI * p);
        else if (shape == 1)
            v = std::tanh(4 * std::sin(2 * PI * p)) * 0.8;
        else
            v = 4 * std::fabs(p - 0.5) - 1;
        w[s0 + i] += v * amp(t);
    }
}

// Starts at once (a 1 ms rise keeps the first sample from clicking), ends at
// zero over the last 8 ms, and peaks at the given fraction of full scale.
static void finish(wave &w, double peak)
{
    // 48 samples of rise and 384 of fall at 48000 Hz.
    size_t rise = RATE / 1000, fall = RATE * 8 / 1000;
    for (size_t i = 0; i < rise && i < w.size(); i++)
        w[i] *= (double)i / rise;
    for (size_t i = 0; i < fall && i < w.size(); i++)
        w[w.size() - 1 - i] *= (double)i / fall;
    // The peak is measured after the fades, so the loudest sample that remains lands exactly on
    // the requested level. A silent wave is left alone to avoid dividing by zero.
    double m = 0;
    for (double v : w)
        m = std::max(m, std::fabs(v));
    if (m > 0)
        for (double &v : w)
            v *= peak / m;
    // Needs a wave with at least one sample.
    w.back() = 0;
}

// Expects samples already scaled by finish. The target folder must exist, since fopen does not
// create it; a file that cannot be opened ends the program with status 1.
static void write_wav(const std::string &path, const wave &w)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) {
        fprintf(stderr, "korvadel-assetgen: cannot write %s\n", path.c_str());
        exit(1);
    }
    // Bytes go out lowest first, as WAV demands, whatever the byte order of the machine.
    auto u32 = [f](uint32_t v) { for (int i = 0; i < 4; i++) fputc((v >> (8 * i)) & 255, f); };
    auto u16 = [f](uint32_t v) { fputc(v & 255, f), fputc((v >> 8) & 255, f); };
    uint32_t bytes = (uint32_t)w.size() * 2;
    fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own eight bytes: 36 bytes of remaining header plus the sample
    // data.
    u32(36 + bytes);
    fwrite("WAVEfmt ", 1, 8, f);
    // Format block of 16 bytes: PCM, one channel, sample rate, bytes per second, bytes per sample
    // frame, bits per sample.
    u32(16), u16(1), u16(1), u32(RATE), u32(RATE * 2), u16(2), u16(16);
    fwrite("data", 1, 4, f);
    u32(bytes);
    for (double v : w) {
        long s = std::lround(v * 32767.0);
        if (s > 32767) s = 32767;
        if (s < -32768) s = -32768;
        // The mask keeps the two's complement form, so -1 is stored as 0xffff.
        u16((uint32_t)(s & 0xffff));
    }
    fclose(f);
}

// Equal temperament: 12 gives 880 Hz, 3 gives about 523 Hz and negative values go below A4.
static double note(double semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

void write_effects(const std::string &dir)
{
    const std::string s = dir + "/sounds/";
    {   // start: a bright rising fanfare C E G C.
        wave w = make(0.55);
        const int steps[4] = {3, 7, 10, 15};
        for (int i = 0; i < 4; i++) {
            double f = note(steps[i]);
            // Each note rings on to the end of the wave. The factor t * 400 is a 2.5 ms attack;
            // finish only softens the start of the whole wave, so later notes need their own.
            add_tone(w, i * 0.09, 0.55 - i * 0.09, [f](double) { return f; }, [](double t) { return env_exp(t, 0.12) * std::min(1.0, t * 400); }, 1);
            add_tone(w, i * 0.09, 0.55 - i * 0.09, [f](double) { return f * 2.0; }, [](double t) { return 0.3 * env_exp(t, 0.08); }, 0);
        }
        lowpass(w, [](double) { return 5000.0; });
        finish(w, 0.6);
        write_wav(s + "start.wav", w);
    }
    {   // portal: a shimmering upward glide for the flash of a finished level.
        wave w = make(0.42);
        // Glides from 600 to about 1190 Hz with a 40 Hz wobble, 28 times a second. The second
        // layer runs at exactly twice the glide without the wobble.
        add_tone(w, 0, 0.42, [](double t) { return 600 + 1400 * t + 40 * std::sin(2 * PI * 28 * t); },
                 [](double t) { return std::sin(PI * t / 0.42); }, 2);
        add_tone(w, 0, 0.42, [](double t) { return 1200 + 2800 * t; }, [](double t) { return 0.25 * std::sin(PI * t / 0.42); }, 0);
        finish(w, 0.5);
        write_wav(s + "portal.wav", w);
    }
    {   // stone: a short dull thud, soft because boulders land often.
        wave w = make(0.2);
        rng r(2);
        for (size_t i = 0; i < w.size(); i++)
            w[i] = r.next() * env_exp((double)i / RATE, 0.03);
        lowpass(w, [](double t) { return 900 * std::exp(-t / 0.05) + 120; });
        // A second pass steepens the roll-off. The low tone is added afterwards so that neither
        // filter weakens it.
        lowpass(w, [](double) { return 1200.0; });
        add_tone(w, 0, 0.2, [](double t) { return 90 - 40 * t / 0.2; }, [](double t) { return 0.12 * env_exp(t, 0.05); }, 0);
        finish(w, 0.45);
        write_wav(s + "stone.wav", w);
    }
    {   // diamond: a glassy clink on landing.
        wave w = make(0.26);
        // Partials at about 1, 1.5 and 2 times the base; the higher ones die away sooner, as in
        // struck glass.
        add_tone(w, 0, 0.26, [](double) { return 2637.0; }, [](double t) { return env_exp(t, 0.06); }, 0);
        add_tone(w, 0, 0.26, [](double) { return 3951.0; }, [](double t) { return 0.5 * env_exp(t, 0.035); }, 0);
        add_tone(w, 0, 0.26, [](double) { return 5274.0; }, [](double t) { return 0.25 * env_exp(t, 0.02); }, 0);
        finish(w, 0.35);
        write_wav(s + "diamond.wav", w);
    }
    {   // playerbeam: the level is done, beam up with a rising warble.
        wave w = make(0.6);
        // The power makes the pitch climb evenly to the ear, from 300 to 1800 Hz. The volume
        // factor stays at 1 until a sixth of a second before the end, then falls to zero.
        add_tone(w, 0, 0.6, [](double t) { return 300 * std::pow(6.0, t / 0.6); },
                 [](double t) { return (0.6 + 0.4 * std::sin(2 * PI * 18 * t)) * std::min(1.0, (0.6 - t) * 6); }, 1);
        add_tone(w, 0, 0.6, [](double t) { return 450 * std::pow(6.0, t / 0.6); }, [](double t) { return 0.3 * std::min(1.0, (0.6 - t) * 6); }, 0);
        lowpass(w, [](double) { return 4500.0; });
        finish(w, 0.55);
        write_wav(s + "playerbeam.wav", w);
    }
    {   // playermove: a tiny soft footstep.
        wave w = make(0.06);
        rng r(5);
        for (size_t i = 0; i < w.size(); i++)
            w[i] = r.next() * env_exp((double)i / RATE, 0.012);
        lowpass(w, [](double) { return 1800.0; });
        add_tone(w, 0, 0.06, [](double) { return 140.0; }, [](double t) { return 0.3 * env_exp(t, 0.015); }, 0);
        finish(w, 0.22);
        write_wav(s + "playermove.wav", w);
    }
    {   // monstermove: a low buzzing grunt.
        wave w = make(0.16);
        add_tone(w, 0, 0.16, [](double t) { return 110 - 30 * t / 0.16; }, [](double t) { return std::sin(PI * t / 0.16); }, 1);
        lowpass(w, [](double) { return 900.0; });
        finish(w, 0.35);
        write_wav(s + "monstermove.wav", w);
    }
    {   // pickup_diamond: a quick bright two-note blip.
        wave w = make(0.16);
        add_tone(w, 0, 0.06, [](double) { return note(19); }, [](double t) { return env_exp(t, 0.05); }, 1);
        // Starts 10 ms before the first note stops, so the two overlap.
        add_tone(w, 0.05, 0.11, [](double) { return note(26); }, [](double t) { return env_exp(t, 0.04) * std::min(1.0, t * 500); }, 1);
        lowpass(w, [](double) { return 6000.0; });
        finish(w, 0.4);
        write_wav(s + "pickup_diamond.wav", w);
    }
    {   // teleporter: a deep wobbling swoop down and up.
        wave w = make(0.45);
        // The squared term is 1 at both ends and 0 in the middle, so the pitch falls from 1150 to
        // 250 Hz and climbs back.
        add_tone(w, 0, 0.45, [](double t) { double u = t / 0.45; return 250 + 900 * (2 * u - 1) * (2 * u - 1) + 60 * std::sin(2 * PI * 22 * t); },
                 [](double t) { return std::sin(PI * t / 0.45); }, 2);
        add_tone(w, 0, 0.45, [](double t) { return 180 + 300 * t; }, [](double t) { return 0.3 * std::sin(PI * t / 0.45); }, 0);
        finish(w, 0.5);
        write_wav(s + "teleporter.wav", w);
    }
    {   // pickup_item: a cheerful rising three-note arpeggio.
        wave w = make(0.27);
        const int steps[3] = {12, 16, 19};
        for (int i = 0; i < 3; i++) {
            double f = note(steps[i]);
            add_tone(w, i * 0.06, 0.27 - i * 0.06, [f](double) { return f; }, [](double t) { return env_exp(t, 0.06) * std::min(1.0, t * 500); }, 1);
        }
        lowpass(w, [](double) { return 5000.0; });
        finish(w, 0.45);
        write_wav(s + "pickup_item.wav", w);
    }
    {   // pickup_bomb: a metal clank and a low knock.
        wave w = make(0.22);
        const double parts[4] = {523, 1187, 1930, 2871};
        for (int i = 0; i < 4; i++) {
            double f = parts[i];
            // The partials are not whole multiples of one base, which sounds metallic. Each higher
            // one is weaker and shorter: the last has a quarter of the level and a decay of 0.02.
            add_tone(w, 0, 0.22, [f](double) { return f; }, [i](double t) { return env_exp(t, 0.05 / (1 + i * 0.5)) / (1 + i); }, 0);
        }
        add_tone(w, 0, 0.22, [](double t) { return 160 - 60 * t; }, [](double t) { return 0.7 * env_exp(t, 0.04); }, 0);
        finish(w, 0.45);
        write_wav(s + "pickup_bomb.wav", w);
    }
    {   // playerdied: an explosion with a falling groan.
        wave w = make(0.6);
        rng r(11);
        double hold = 0;
        for (size_t i = 0; i < w.size(); i++) {
            // Holding each random value for three samples gives 16000 new values per second and a
            // rougher noise.
            if (i % 3 == 0) hold = r.next();  // a little grit
            double t = (double)i / RATE;
            // Full level for 10 ms, then decay counted from that moment, so the envelope has no
            // jump.
            w[i] = hold * (t < 0.01 ? 1.0 : env_exp(t - 0.01, 0.16));
        }
        lowpass(w, [](double t) { return 3500 * std::exp(-t / 0.12) + 150; });
        add_tone(w, 0, 0.6, [](double t) { return 120 * std::exp(-t / 0.4); }, [](double t) { return 0.6 * env_exp(t, 0.18); }, 0);
        finish(w, 0.75);
        write_wav(s + "playerdied.wav", w);
    }
}
