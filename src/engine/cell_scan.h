// Finding the few cells of a byte layer that hold one value (teleporters,
// bombs) row by row, 64 cells at a time, and the cells of a bit map.
#ifndef KORVADEL_CELL_SCAN_H
#define KORVADEL_CELL_SCAN_H

#include <cstdint>

#include "engine/world.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Calls f(x, y) for every cell (0 <= x < w, 0 <= y < h, clipped to the
// grid) whose bit is set in bits (bit x % 64 of bits[y][x / 64]) when its
// turn comes, in row-major order; f may change the bits as scan_cells lets
// it change the layer.
template <typename F>
void scan_bits(const uint64_t (&bits)[GRID_SIZE][GRID_SIZE / 64], int w, int h, F f)
{
    w = w < 0 ? 0 : (w < GRID_SIZE ? w : GRID_SIZE);
    h = h < 0 ? 0 : (h < GRID_SIZE ? h : GRID_SIZE);
    for (int y = 0; y < h; y++) {
        const uint64_t *row = bits[y];
        for (int x0 = 0; x0 < w; x0 += 64) {
            const uint64_t in_level = w - x0 >= 64 ? ~0ull : (1ull << (w - x0)) - 1;
            uint64_t todo = row[x0 / 64] & in_level;
            while (todo != 0) {
                const int i = __builtin_ctzll(todo);
                f(x0 + i, y);
                const uint64_t later = i == 63 ? 0 : ~((2ull << i) - 1);
                todo = row[x0 / 64] & in_level & later;
            }
        }
    }
}

// Bit i: cells[i] == value, for i = 0..63.
inline uint64_t cells_equal64(const uint8_t *cells, uint8_t value)
{
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi8((char)value);
    uint64_t bits = 0;
    for (int k = 0; k < 4; k++) {
        const __m128i c = _mm_loadu_si128((const __m128i *)(cells + 16 * k));
        bits |= (uint64_t)(unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(c, v)) << (16 * k);
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int i = 0; i < 64; i++)
        bits |= (uint64_t)(cells[i] == value) << i;
    return bits;
#endif
}

// Calls f(x, y) for every cell (0 <= x < w, 0 <= y < h, clipped to the
// grid) whose layer holds value when its turn comes, in row-major order. f
// may write the layer: the cells after the one it was called for are read
// again.
template <typename F>
void scan_cells(const grid_byte &layer, uint8_t value, int w, int h, F f)
{
    static_assert(GRID_SIZE % 64 == 0, "a row is read 64 cells at a time");
    w = w < 0 ? 0 : (w < GRID_SIZE ? w : GRID_SIZE);
    h = h < 0 ? 0 : (h < GRID_SIZE ? h : GRID_SIZE);
    for (int y = 0; y < h; y++) {
        const uint8_t *row = layer.row(y);
        for (int x0 = 0; x0 < w; x0 += 64) {
            const uint64_t in_level = w - x0 >= 64 ? ~0ull : (1ull << (w - x0)) - 1;
            uint64_t bits = cells_equal64(row + x0, value) & in_level;
            while (bits != 0) {
                const int i = __builtin_ctzll(bits);
                f(x0 + i, y);
                const uint64_t later = i == 63 ? 0 : ~((2ull << i) - 1);
                bits = cells_equal64(row + x0, value) & in_level & later;
            }
        }
    }
}

#endif
