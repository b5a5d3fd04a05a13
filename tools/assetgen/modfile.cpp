// Writes ProTracker modules byte by byte.
#include "modfile.h"

#include <cstdio>
#include <cstdlib>

// Serialises a song into one byte buffer and writes it in a single call; a separate walk over the
// same order list adds up the playing time. Blocks have no markers between them, so their order
// and fixed sizes are the format. The table maps notes 0..35 to periods, each row an octave that
// about halves the one above.
static const int periods[36] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

void write_mod(const std::string &path, const mod_song &song)
{
    std::vector<uint8_t> out;
    auto text = [&out](const std::string &s, size_t n) {
        for (size_t i = 0; i < n; i++)
            out.push_back(i < s.size() ? (uint8_t)s[i] : 0);
    };
    // High byte first: 856 goes out as 3, 88.
    auto word = [&out](int v) { out.push_back((uint8_t)(v >> 8)), out.push_back((uint8_t)(v & 255)); };
    text(song.title, 20);
    for (int i = 0; i < 31; i++) {
        if (i < (int)song.samples.size()) {
            const mod_sample &s = song.samples[i];
            text(s.name, 22);
            // Lengths and loop points count 16-bit words, so an odd byte count would misplace the
            // samples that follow.
            word((int)s.data.size() / 2);
            out.push_back(0);
            out.push_back((uint8_t)s.volume);
            word(s.loop_length > 0 ? s.loop_start / 2 : 0);
            word(s.loop_length > 0 ? s.loop_length / 2 : 1);
        } else {
            text("", 22);
            word(0), out.push_back(0), out.push_back(0), word(0), word(1);
        }
    }
    out.push_back((uint8_t)song.order.size());
    out.push_back(127);
    for (int i = 0; i < 128; i++)
        out.push_back(i < (int)song.order.size() ? (uint8_t)song.order[i] : 0);
    text("M.K.", 4);
    // Readers take the pattern count from the highest number in the order table, so the last
    // pattern must be used there.
    for (const mod_pattern &p : song.patterns)
        for (int r = 0; r < 64; r++)
            for (int c = 0; c < 4; c++) {
                const mod_cell &cell = p.cells[r][c];
                int period = cell.note >= 0 && cell.note < 36 ? periods[cell.note] : 0;
                // The sample number is split over two bytes: sample 17 with note 0 gives 0x13,
                // 0x58, then 0x10 plus the effect.
                out.push_back((uint8_t)((cell.sample & 0xf0) | (period >> 8)));
                out.push_back((uint8_t)(period & 255));
                out.push_back((uint8_t)(((cell.sample & 15) << 4) | (cell.effect & 15)));
                out.push_back((uint8_t)cell.param);
            }
    for (const mod_sample &s : song.samples)
        for (int8_t v : s.data)
            out.push_back((uint8_t)v);
    FILE *f = fopen(path.c_str(), "wb");
    if (!f || fwrite(out.data(), 1, out.size(), f) != out.size()) {
        fprintf(stderr, "korvadel-assetgen: cannot write %s\n", path.c_str());
        exit(1);
    }
    fclose(f);
}

double mod_duration(const mod_song &song)
{
    int speed = 6, tempo = 125;
    double seconds = 0;
    for (int pat : song.order) {
        const mod_pattern &p = song.patterns[pat];
        for (int r = 0; r < 64; r++) {
            // A command counts from its own row on and carries over into later patterns.
            for (int c = 0; c < 4; c++)
                if (p.cells[r][c].effect == 15 && p.cells[r][c].param > 0) {
                    if (p.cells[r][c].param < 32)
                        speed = p.cells[r][c].param;
                    else
                        tempo = p.cells[r][c].param;
                }
            // At the defaults a row lasts 6 * 2.5 / 125 = 0.12 s, a pattern 7.68 s.
            seconds += speed * 2.5 / tempo;
        }
    }
    return seconds;
}
