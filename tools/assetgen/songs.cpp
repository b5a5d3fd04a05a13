// The game's music: six modules composed here, with their own synthesised
// instruments (bass, lead, pluck, pad, bell, kick, snare, hi-hat).
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assetgen.h"
#include "modfile.h"

static const double PI = 3.14159265358979323846;

enum { S_BASS = 1, S_LEAD, S_PLUCK, S_PAD, S_BELL, S_KICK, S_SNARE, S_HAT };

struct lcg {
    uint32_t s;
    explicit lcg(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    int below(int n)
    {
        s = s * 1664525u + 1013904223u;
        return (int)((s >> 16) % (uint32_t)n);
    }
    double unit() { return below(65536) / 65536.0; }
};

static int8_t clip8(double v)
{
    long s = std::lround(v * 127.0);
    return (int8_t)(s > 127 ? 127 : s < -127 ? -127 : s);
}

// A pitched instrument: `cycles` periods of `len` samples; amp(c) is the
// level of cycle c (0..1); loops over the last `loop_cycles` (0: one shot
// that fades to silence).
static mod_sample pitched(const char *name, int len, int cycles, int loop_cycles, int volume,
                          double (*wave)(double phase, double age), double (*amp)(double age))
{
    mod_sample s;
    s.name = name;
    s.volume = volume;
    for (int c = 0; c < cycles; c++) {
        double age = (double)c / cycles;
        for (int i = 0; i < len; i++)
            s.data.push_back(clip8(wave((double)i / len, age) * amp(age)));
    }
    if (loop_cycles > 0) {
        s.loop_start = (cycles - loop_cycles) * len;
        s.loop_length = loop_cycles * len;
    } else {
        // One-shot: make sure it ends at rest.
        for (int i = 0; i < 16; i++)
            s.data.push_back(0);
    }
    return s;
}

static double w_bass(double p, double age)
{
    // Saw and square, the upper harmonics rolled off as the note ages.
    double v = 0;
    int harm = 12 - (int)(age * 8);
    for (int k = 1; k <= harm; k++)
        v += std::sin(2 * PI * k * p) / k * (k % 2 ? 1.0 : 0.55);
    return v * 0.6;
}
static double w_lead(double p, double age)
{
    // A soft pulse whose width opens a little as it sustains.
    double width = 0.25 + age * 0.15;
    double v = 0;
    for (int k = 1; k <= 9; k++)
        v += (std::sin(PI * k * width) / k) * std::cos(2 * PI * k * (p - width / 2)) * 1.27;
    return v * 0.75;
}
static double w_pluck(double p, double age)
{
    double v = 0;
    int harm = 9 - (int)(age * 6);
    for (int k = 1; k <= harm; k += 2)
        v += std::sin(2 * PI * k * p) / k;
    return v * 0.9;
}
static double w_pad(double p, double)
{
    return 0.6 * std::sin(2 * PI * p) + 0.25 * std::sin(4 * PI * p + 0.5) + 0.12 * std::sin(6 * PI * p);
}
static double w_bell(double p, double age)
{
    return 0.7 * std::sin(2 * PI * p) + 0.35 * (1 - age) * std::sin(2 * PI * 4 * p) + 0.15 * (1 - age) * std::sin(2 * PI * 6 * p);
}
static double a_bass(double age) { return 1.0 - 0.4 * age; }
static double a_lead(double age) { return std::min(1.0, age * 40) * (1.0 - 0.25 * age); }
static double a_pluck(double age) { return std::exp(-age * 4.5) * (1 - age); }
static double a_pad(double age) { return std::min(1.0, age * 3); }
static double a_bell(double age) { return std::exp(-age * 4) * (1 - age); }

static mod_sample drum(const char *name, int kind, int volume)
{
    // Kick at 8287 Hz (played at C-2), snare and hi-hat at 16574 Hz (C-3).
    mod_sample s;
    s.name = name;
    s.volume = volume;
    uint32_t r = 1234567u + kind;
    auto noise = [&r]() { r = r * 1664525u + 1013904223u; return ((r >> 8) & 0xffff) / 32768.0 - 1.0; };
    if (kind == 0) {
        const double rate = 8287;
        int n = (int)(0.32 * rate);
        double ph = 0;
        for (int i = 0; i < n; i++) {
            double t = i / rate;
            ph += (45 + 110 * std::exp(-t / 0.03)) / rate;
            double v = std::sin(2 * PI * ph) * std::exp(-t / 0.12) * std::min(1.0, (0.32 - t) * 40);
            if (i < 40) v += noise() * 0.3 * (1 - i / 40.0);
            s.data.push_back(clip8(v));
        }
    } else if (kind == 1) {
        const double rate = 16574;
        int n = (int)(0.2 * rate);
        double lp = 0, ph = 0;
        for (int i = 0; i < n; i++) {
            double t = i / rate;
            lp += 0.6 * (noise() - lp);
            ph += (185 - 40 * t / 0.2) / rate;
            double v = lp * std::exp(-t / 0.055) * 0.9 + std::sin(2 * PI * ph) * std::exp(-t / 0.03) * 0.6;
            v *= std::min(1.0, (0.2 - t) * 60);
            s.data.push_back(clip8(v));
        }
    } else {
        const double rate = 16574;
        int n = (int)(0.06 * rate);
        double prev = 0;
        for (int i = 0; i < n; i++) {
            double t = i / rate;
            double x = noise();
            double hp = x - prev;  // the high part of the noise
            prev = x;
            s.data.push_back(clip8(hp * 0.55 * std::exp(-t / 0.015) * std::min(1.0, (0.06 - t) * 200)));
        }
    }
    if (s.data.size() % 2)
        s.data.push_back(0);
    for (int i = 0; i < 8; i++)
        s.data.push_back(0);
    return s;
}

static std::vector<mod_sample> instruments()
{
    std::vector<mod_sample> v;
    v.push_back(pitched("bass", 64, 40, 8, 50, w_bass, a_bass));
    v.push_back(pitched("lead", 16, 192, 64, 40, w_lead, a_lead));
    v.push_back(pitched("pluck", 32, 160, 0, 34, w_pluck, a_pluck));
    v.push_back(pitched("pad", 64, 48, 16, 26, w_pad, a_pad));
    v.push_back(pitched("bell", 16, 400, 0, 44, w_bell, a_bell));
    v.push_back(drum("kick", 0, 64));
    v.push_back(drum("snare", 1, 46));
    v.push_back(drum("hihat", 2, 30));
    return v;
}

// ------------------------------------------------------------ composing

struct tune_style {
    const char *title;
    int root;             // the key's tonic, 0 = C .. 11 = B (the lead plays it at C-1 + root)
    bool minor;
    int tempo;            // beats per minute (speed 6)
    int drive;            // 0 calm, 1 steady, 2 driving
    int lead_sample;      // S_LEAD or S_BELL
    unsigned seed;
    // Chord progressions (scale degrees 0..6), four bars each.
    int prog_a[4], prog_b[4], prog_c[4];
};

static const int major_steps[7] = {0, 2, 4, 5, 7, 9, 11};
static const int minor_steps[7] = {0, 2, 3, 5, 7, 8, 10};

// Semitone offset of an absolute scale degree (7 per octave) from the tonic.
static int degree_semis(const tune_style &st, int deg)
{
    int oct = (deg >= 0) ? deg / 7 : -((-deg + 6) / 7);
    int d = deg - oct * 7;
    const int *steps = st.minor ? minor_steps : major_steps;
    return oct * 12 + steps[d];
}

struct note_ev {
    int row, len, deg;
};

// Rhythms of one 16-row bar: onset, length pairs, ending with -1.
static const int rhythms[][12] = {
    {0, 4, 4, 4, 8, 4, 12, 4, -1},
    {0, 6, 6, 2, 8, 4, 12, 4, -1},
    {0, 2, 2, 2, 4, 4, 8, 2, 10, 2, 12, 4},
    {0, 4, 4, 2, 6, 2, 8, 8, -1},
    {0, 3, 3, 3, 6, 2, 8, 4, 12, 4, -1},
    {2, 2, 4, 2, 6, 2, 8, 6, 14, 2, -1},
};
static const int endings[][8] = {
    {0, 8, 8, 8, -1},
    {0, 12, 12, 4, -1},
    {0, 4, 4, 2, 6, 10, -1},
};

// A four-bar phrase over a progression: the same rhythm for bars 1 and 3,
// chord tones on the strong beats along an arch (up in the first half, down
// to the tonic at the end), steps and neighbour notes in between.
static std::vector<note_ev> compose_phrase(const int prog[4], unsigned seed, int lo, int hi)
{
    lcg r(seed);
    int ra = r.below(6), rb = r.below(6), re = r.below(3);
    std::vector<note_ev> out;
    std::vector<bool> strong;
    for (int bar = 0; bar < 4; bar++) {
        const int *rh = bar == 3 ? endings[re] : (bar % 2 == 0 ? rhythms[ra] : rhythms[rb]);
        for (int i = 0; i < 12 && rh[i] >= 0; i += 2) {
            out.push_back({bar * 16 + rh[i], rh[i + 1], 0});
            strong.push_back(rh[i] % 8 == 0 || i == 0);
        }
    }
    int mid = (lo + hi) / 2;
    int prev = mid - 1 + r.below(3);
    // Targets on the strong notes.
    for (size_t i = 0; i < out.size(); i++) {
        if (!strong[i])
            continue;
        int bar = out[i].row / 16;
        int chord = prog[bar];
        double arch = std::sin(PI * (out[i].row + 4) / 72.0);  // 0 .. 1 .. 0
        int aim = lo + 1 + (int)std::lround(arch * (hi - lo - 2));
        int best = prev, bd = 1 << 20;
        for (int oct = -7; oct <= 21; oct += 7)
            for (int k = 0; k < 3; k++) {
                int cand = oct + chord + 2 * k;
                if (cand < lo || cand > hi)
                    continue;
                int leap = std::abs(cand - prev);
                int cost = std::abs(cand - aim) * 2 + (leap > 4 ? 6 : 0) + (cand == prev ? 3 : 0) + r.below(4);
                if (cost < bd)
                    bd = cost, best = cand;
            }
        out[i].deg = best;
        prev = best;
    }
    // The last note comes home to the tonic nearest the line.
    {
        int t = out.back().deg;
        int best = 0;
        for (int c = -7; c <= 14; c += 7)
            if (std::abs(c - t) < std::abs(best - t) && c >= lo - 1)
                best = c;
        out.back().deg = best;
        strong.back() = true;
    }
    // Fill the weak notes: walk towards the next target, or turn round it.
    for (size_t i = 0; i < out.size(); i++) {
        if (strong[i])
            continue;
        int from = i > 0 ? out[i - 1].deg : mid;
        size_t j = i;
        while (j < out.size() && !strong[j])
            j++;
        int to = j < out.size() ? out[j].deg : from;
        int dir = to > from ? 1 : to < from ? -1 : (r.below(2) ? 1 : -1);
        int step = std::abs(to - from) > 3 ? 2 : 1;
        int d = from + dir * step;
        if (d == to && j == i + 1 && r.below(2))
            d = to + (dir > 0 ? 1 : -1);  // a neighbour note above or below the target
        if (d < lo) d = lo;
        if (d > hi) d = hi;
        out[i].deg = d;
    }
    return out;
}

// The variation of a phrase: long notes get a passing note in their second half.
static std::vector<note_ev> ornament(const std::vector<note_ev> &in)
{
    std::vector<note_ev> out;
    for (size_t i = 0; i < in.size(); i++) {
        note_ev e = in[i];
        int next = i + 1 < in.size() ? in[i + 1].deg : e.deg;
        if (e.len >= 4 && e.row % 16 < 12 && next != e.deg) {
            int half = e.len / 2;
            out.push_back({e.row, half, e.deg});
            out.push_back({e.row + half, e.len - half, e.deg + (next > e.deg ? 1 : -1)});
        } else {
            out.push_back(e);
        }
    }
    return out;
}

enum part_flags { P_DRUMS = 1, P_BASS = 2, P_LEAD = 4, P_ARP = 8, P_PAD = 16, P_FILL = 32, P_HALF = 64 };

static void put(mod_pattern &p, int row, int ch, int note, int sample, int fx = 0, int param = 0)
{
    mod_cell &c = p.cells[row][ch];
    c.note = note, c.sample = sample, c.effect = fx, c.param = param;
}

static void set_fx(mod_pattern &p, int row, int ch, int fx, int param)
{
    p.cells[row][ch].effect = fx, p.cells[row][ch].param = param;
}

// Channels: 0 drums, 1 bass, 2 lead, 3 chords.
static mod_pattern render_section(const tune_style &st, const int prog[4], const std::vector<note_ev> &melody, int flags,
                                  int lead_octave)
{
    mod_pattern p;
    for (int bar = 0; bar < 4; bar++) {
        int base = bar * 16;
        int chord = prog[bar];
        int root_semis = degree_semis(st, chord);
        int third = degree_semis(st, chord + 2) - root_semis;
        int fifth = degree_semis(st, chord + 4) - root_semis;
        // Drums.
        if (flags & P_DRUMS) {
            for (int r = 0; r < 16; r++) {
                bool fill = (flags & P_FILL) && bar == 3 && r >= 8;
                if (fill) {
                    if (r % 2 == 0 || r >= 12)
                        put(p, base + r, 0, 24, S_SNARE, 12, 20 + (r - 8) * 5);
                    continue;
                }
                bool half = flags & P_HALF;
                if (r == 0 || (!half && r == 8) || (st.drive >= 2 && r == 10) || (st.drive >= 1 && r == 14 && bar % 2 == 1))
                    put(p, base + r, 0, 12, S_KICK);
                else if ((!half && (r == 4 || r == 12)) || (half && r == 8))
                    put(p, base + r, 0, 24, S_SNARE);
                else if (r % 2 == 0 || (st.drive >= 2 && r % 2 == 1 && r != 15))
                    put(p, base + r, 0, 24, S_HAT, 12, r % 4 == 2 ? 34 : 20);
            }
        }
        // Bass: the root in eighths (or quarters when calm), an octave jump for motion.
        if (flags & P_BASS) {
            int broot = root_semis + st.root;  // the bass sample is four times as long: two octaves down
            while (broot < 0) broot += 12;
            while (broot > 14) broot -= 12;
            int step = st.drive == 0 ? 4 : 2;
            for (int r = 0; r < 16; r += step) {
                int n = broot;
                if (st.drive >= 1 && (r == 6 || r == 14)) n = broot + 12 <= 35 ? broot + 12 : broot;
                if (st.drive >= 1 && r == 10) n = broot + fifth <= 35 ? broot + fifth : broot;
                put(p, base + r, 1, n, S_BASS, 12, r % 4 == 0 ? 52 : 40);
            }
        }
        // Chords: an arpeggiated pluck each beat, or a held pad.
        int croot = root_semis + st.root;
        while (croot > 23) croot -= 12;
        while (croot < 12) croot += 12;
        if (flags & P_ARP) {
            for (int r = 0; r < 16; r += (st.drive >= 2 ? 2 : 4))
                put(p, base + r, 3, croot, S_PLUCK, 0, (third << 4) | fifth);
            for (int r = 0; r < 16; r++)
                if (p.cells[base + r][3].note < 0)
                    set_fx(p, base + r, 3, 0, (third << 4) | fifth);
        } else if (flags & P_PAD) {
            put(p, base, 3, croot, S_PAD, 0, (third << 4) | fifth);
            for (int r = 1; r < 16; r++)
                set_fx(p, base + r, 3, 0, (third << 4) | fifth);
        }
    }
    // Lead: the whole phrase moves by octaves to fit the note range.
    if (flags & P_LEAD) {
        int shift = 12 * lead_octave;
        int top = -99, bottom = 99;
        for (const note_ev &e : melody) {
            top = std::max(top, st.root + degree_semis(st, e.deg));
            bottom = std::min(bottom, st.root + degree_semis(st, e.deg));
        }
        while (top + shift > 35)
            shift -= 12;
        while (bottom + shift < 0)
            shift += 12;
        for (size_t i = 0; i < melody.size(); i++) {
            const note_ev &e = melody[i];
            int n = st.root + degree_semis(st, e.deg) + shift;
            put(p, e.row, 2, n, st.lead_sample);
            // Long notes fade gently; a short rest before the next note.
            int end = e.row + e.len;
            for (int r = e.row + 2; r < end && r < 64; r += 2)
                set_fx(p, r, 2, 10, 0x01);
            if (e.len >= 6 && st.lead_sample == S_LEAD)
                set_fx(p, e.row + 1, 2, 4, 0x34);  // a touch of vibrato
            if (i + 1 == melody.size() || melody[i + 1].row > end) {
                if (end < 64)
                    set_fx(p, end, 2, 12, 0);
            }
        }
    }
    return p;
}

struct section {
    char prog;      // 'a', 'b', 'c'
    int phrase;     // which melody: 0 theme, 1 second theme, 2 bridge
    bool ornament;
    int flags;
    int octave;
};

static mod_song compose(const tune_style &st, const std::vector<section> &plan)
{
    mod_song song;
    song.title = st.title;
    song.samples = instruments();
    std::vector<note_ev> themes[3] = {
        compose_phrase(st.prog_a, st.seed, -3, 7),
        compose_phrase(st.prog_b, st.seed + 17, -2, 8),
        compose_phrase(st.prog_c, st.seed + 41, -4, 6),
    };
    for (const section &s : plan) {
        const int *prog = s.prog == 'a' ? st.prog_a : s.prog == 'b' ? st.prog_b : st.prog_c;
        std::vector<note_ev> mel = s.ornament ? ornament(themes[s.phrase]) : themes[s.phrase];
        song.patterns.push_back(render_section(st, prog, mel, s.flags, s.octave));
        song.order.push_back((int)song.patterns.size() - 1);
    }
    // The first row sets the tempo (speed stays 6) and pulls the hard
    // left/right channels towards the middle: drums and bass near the
    // centre, the lead a little right, the chords a little left.
    mod_pattern &first = song.patterns[0];
    set_fx(first, 0, 0, 15, st.tempo);
    set_fx(first, 1, 0, 8, 0x70);
    set_fx(first, 0, 1, 8, 0x88);
    set_fx(first, 0, 2, 8, 0xb0);
    set_fx(first, 0, 3, 8, 0x50);
    return song;
}

static void save(const std::string &path, const mod_song &song)
{
    double secs = mod_duration(song);
    if (secs < 60.0) {
        fprintf(stderr, "korvadel-assetgen: %s is only %.1f s long\n", path.c_str(), secs);
        exit(1);
    }
    write_mod(path, song);
}

void write_music(const std::string &dir)
{
    const std::string m = dir + "/music/";
    const int D = P_DRUMS, B = P_BASS, L = P_LEAD, A = P_ARP, Pd = P_PAD, F = P_FILL, H = P_HALF;
    // The menu: inviting, in C major, a gentle groove.
    {
        tune_style st = {"keyboard sid", 0, false, 118, 1, S_LEAD, 7, {0, 5, 3, 4}, {3, 4, 2, 5}, {5, 3, 0, 4}};
        std::vector<section> plan = {
            {'a', 0, false, B | Pd, 0},         {'a', 0, false, D | B | A | H, 0},  {'a', 0, false, D | B | A | L, 0},
            {'b', 1, false, D | B | A | L | F, 0}, {'a', 0, true, D | B | A | L, 0}, {'c', 2, false, B | Pd | L | H | D, 0},
            {'b', 1, true, D | B | A | L | F, 0},  {'a', 0, true, D | B | A | L, 1}, {'a', 0, false, B | Pd | L, 0},
        };
        save(m + "00 keyboard_sid.mod", compose(st, plan));
    }
    // Highscores: triumphant, D major with bells.
    {
        tune_style st = {"hall of fame", 2, false, 112, 1, S_LEAD, 23, {0, 3, 4, 0}, {5, 3, 0, 4}, {3, 4, 5, 4}};
        std::vector<section> plan = {
            {'a', 0, false, D | B | Pd | L | H, 0}, {'a', 0, false, D | B | A | L, 0}, {'b', 1, false, D | B | A | L, 0},
            {'a', 0, true, D | B | A | L | F, 0},   {'c', 2, false, D | B | Pd | L | H, 0}, {'b', 1, true, D | B | A | L, 0},
            {'a', 0, false, D | B | A | L, 1},      {'a', 0, true, D | B | Pd | L | F, 0},
        };
        save(m + "highscore.mod", compose(st, plan));
    }
    // Four playlist tracks: driving, in minor keys.
    struct track {
        const char *file;
        tune_style st;
    };
    const track tracks[4] = {
        {"01 deep_tunnels.mod", {"deep tunnels", 9, true, 128, 2, S_LEAD, 101, {0, 5, 2, 6}, {3, 0, 4, 4}, {5, 6, 0, 0}}},
        {"02 boulder_run.mod", {"boulder run", 4, true, 136, 2, S_LEAD, 202, {0, 3, 6, 2}, {5, 6, 0, 4}, {3, 4, 5, 6}}},
        {"03 crystal_caves.mod", {"crystal caves", 2, true, 116, 1, S_BELL, 303, {0, 6, 5, 6}, {3, 5, 0, 6}, {5, 3, 6, 4}}},
        {"04 last_spark.mod", {"last spark", 7, true, 140, 2, S_LEAD, 404, {0, 5, 3, 4}, {0, 3, 6, 2}, {5, 6, 4, 4}}},
    };
    for (const track &t : tracks) {
        std::vector<section> plan = {
            {'a', 0, false, D | B | H, 0},          {'a', 0, false, D | B | A, 0},          {'a', 0, false, D | B | A | L, 0},
            {'b', 1, false, D | B | A | L | F, 0},  {'a', 0, true, D | B | A | L, 0},       {'c', 2, false, D | B | Pd | L | H, 0},
            {'c', 2, true, D | B | A | L | F, 0},   {'b', 1, true, D | B | A | L, 0},       {'a', 0, false, D | B | A | L, 1},
            {'a', 0, true, D | B | A | L | F, 0},
        };
        save(m + t.file, compose(t.st, plan));
    }
}
