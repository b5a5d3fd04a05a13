// A 4-channel ProTracker module ("M.K.", 31 samples) and its writer.
#ifndef ASSETGEN_MODFILE_H
#define ASSETGEN_MODFILE_H

#include <cstdint>
#include <string>
#include <vector>

struct mod_sample {
    std::string name;
    std::vector<int8_t> data;  // even length
    int volume = 64;           // 0..64
    int loop_start = 0;        // in bytes, even
    int loop_length = 0;       // in bytes, 0 = no loop
};

struct mod_cell {
    int note = -1;    // 0..35 = C-1..B-3, -1 = none
    int sample = 0;   // 1..31, 0 = keep
    int effect = 0;   // 0..15
    int param = 0;    // 0..255
};

struct mod_pattern {
    mod_cell cells[64][4];
};

struct mod_song {
    std::string title;
    std::vector<mod_sample> samples;  // up to 31
    std::vector<mod_pattern> patterns;
    std::vector<int> order;
};

void write_mod(const std::string &path, const mod_song &song);
// Seconds the order list takes to play once, following speed and tempo commands.
double mod_duration(const mod_song &song);

#endif
