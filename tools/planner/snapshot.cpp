// Snapshots of the running level; see snapshot.h.
#include "snapshot.h"

#include <cstddef>
#include <cstring>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/play.h"
#include "engine/player_record.h"
#include "engine/random.h"
#include "engine/rules.h"
#include "engine/world.h"

namespace {

// Packs the live `game_world` into one flat byte buffer and writes it back. The order of the bytes
// is set in one place, `for_each_region`, which taking, restoring and flagging idle words all
// walk, so an offset means the same field in each of them. Diff and apply never look at the live
// world: they treat two buffers of one layout as rows of 32-bit words. The layout depends on the
// clipped level size and teleporter count, which is why a snapshot carries them with it. The fresh
// copy at the end is separate from the snapshots and is held in a static.
int clip(int v) { return v < 0 ? 0 : (v > GRID_SIZE ? GRID_SIZE : v); }
// Clamped to 0..TELEPORTERS_MAX because the result sizes a copy out of the teleporter array.
int teleporter_count() { return game_world.teleporters_num < 0 ? 0 : (game_world.teleporters_num > TELEPORTERS_MAX ? TELEPORTERS_MAX : game_world.teleporters_num); }

// Every piece of state as (address, bytes), in one fixed order for a level
// of w x h cells and n teleporters.
template <typename F>
void for_each_region(int w, int h, int n, F f)
{
    world_for_each_layer(game_world, [&](auto &layer) {
        // Only the level rectangle is visited, one call per row, so a small level gives a small
        // snapshot and cells outside it are neither saved nor restored.
        for (int y = 0; y < h; y++)
            f(layer.row(y), sizeof layer.cells[0] * (size_t)w);
    });
    f(game_world.teleporters, sizeof(teleporter_record) * (size_t)n);
    // These scalars are regions of four bytes or so each. A new value that the ticks read has to
    // be added here, or a restore would leave it as the abandoned branch set it.
    int *const values[] = {&game_world.teleporters_num, &game_world.teleporter_state, &game_world.level_w, &game_world.level_h, &game_world.level,
                           &game_world.diamonds, &game_world.players_num, &game_world.mode_ID, &game_world.mappack_ID, &game_world.frame,
                           &game_world.speedrun_set, &game_world.mappack_end_reaced, &game_world.living_count};
    for (int *v : values)
        f(v, sizeof *v);
    f(game_world.lit_bombs, sizeof game_world.lit_bombs);
    f(game_world.monster_AI_disabled, sizeof game_world.monster_AI_disabled);
    f(game_world.tmpitemlist, sizeof game_world.tmpitemlist);
    f(playeritemlist, sizeof playeritemlist);
    f(game_world.players, sizeof game_world.players);
    f(&game_world.random, sizeof game_world.random);
}

// Rounds up to a multiple of 4, so that the buffer divides into whole words: 5 becomes 8, and 8
// stays 8.
size_t padded(size_t n) { return (n + 3) & ~(size_t)3; }

}  // namespace

void snapshot_take(world_snapshot *s)
{
    s->w = clip(game_world.level_w);
    s->h = clip(game_world.level_h);
    s->teleporters = teleporter_count();
    size_t total = 0;
    // A first walk only adds up the sizes; the second one copies, with `out` moving on by exactly
    // the same amounts.
    for_each_region(s->w, s->h, s->teleporters, [&](const void *, size_t n) { total += n; });
    s->bytes.resize(padded(total));
    unsigned char *out = s->bytes.data();
    for_each_region(s->w, s->h, s->teleporters, [&](const void *p, size_t n) {
        memcpy(out, p, n);
        out += n;
    });
    // A reused buffer keeps old bytes after `resize`, so the padding is zeroed; otherwise two
    // equal states could differ in their last word.
    while (out < s->bytes.data() + s->bytes.size())
        *out++ = 0;
}

int snapshot_restore(const world_snapshot &s)
{
    // Checked before anything is written: with another width, height or teleporter count the
    // regions would fall at other offsets and the bytes would land in the wrong fields.
    if (s.w != clip(game_world.level_w) || s.h != clip(game_world.level_h) || s.teleporters != teleporter_count())
        return 0;
    const unsigned char *in = s.bytes.data();
    for_each_region(s.w, s.h, s.teleporters, [&](void *p, size_t n) {
        memcpy(p, in, n);
        in += n;
    });
    // The tick's lists follow the layers put back.
    world_lists_forget(game_world);
    return 1;
}

// Both snapshots must share one layout, since the word count is taken from `base` alone. The words
// come out in rising index order, and an empty list means equal states.
void snapshot_diff(const world_snapshot &base, const world_snapshot &s, snapshot_delta *out)
{
    out->words.clear();
    const size_t n = base.bytes.size() / 4;
    const unsigned char *a = base.bytes.data(), *b = s.bytes.data();
    for (size_t i = 0; i < n; i++) {
        uint32_t wa, wb;
        // Copied with `memcpy`, as the byte buffer holds values of many types and is not read
        // through a `uint32_t` pointer.
        memcpy(&wa, a + 4 * i, 4);
        memcpy(&wb, b + 4 * i, 4);
        if (wa != wb)
            out->words.push_back({(uint32_t)i, wb});
    }
}

void snapshot_apply(const world_snapshot &base, const snapshot_delta &d, world_snapshot *out)
{
    out->w = base.w;
    out->h = base.h;
    out->teleporters = base.teleporters;
    // Starts from the full base and overwrites the changed words, so `d` must have been made
    // against this same `base`.
    out->bytes = base.bytes;
    for (const auto &wv : d.words)
        memcpy(out->bytes.data() + 4 * (size_t)wv.first, &wv.second, 4);
}

std::vector<unsigned char> snapshot_idle_words(const world_snapshot &layout)
{
    std::vector<unsigned char> idle(layout.bytes.size() / 4, 0);
    auto mark = [&](size_t from, size_t bytes) {
        // Marks every word the byte range touches, even partly: 4 bytes from offset 6 give words 1
        // and 2, because 6 / 4 is 1 and (6 + 4 + 3) / 4 is 3, the exclusive end.
        for (size_t i = from / 4; i < (from + bytes + 3) / 4 && i < idle.size(); i++)
            idle[i] = 1;
    };
    // `at` repeats the running offset of `snapshot_take`, so regions are recognised by their live
    // address while the flags go by buffer position. The saved bytes themselves are not read.
    size_t at = 0;
    const grid_byte *const idle_layers[] = {&game_world.map_check, &game_world.map_soundplayed};
    for_each_region(layout.w, layout.h, layout.teleporters, [&](const void *p, size_t n) {
        // Layers arrive row by row, so a row is matched by lying anywhere inside the layer object,
        // not by its start address.
        for (const grid_byte *l : idle_layers)
            if (p >= (const void *)l && p < (const void *)(l + 1))
                mark(at, n);
        if (p == &game_world.frame)
            mark(at, n);
        if (p == game_world.players) {
            for (int k = 0; k < PLAYERS_MAX; k++) {
                // The players come as one region, so each field's place is the region's offset
                // plus k whole records plus the field's offset in the record.
                const size_t base = at + sizeof(player_record) * (size_t)k;
                mark(base + offsetof(player_record, view_x), sizeof(double));
                mark(base + offsetof(player_record, view_y), sizeof(double));
                mark(base + offsetof(player_record, dir), sizeof(int));
                mark(base + offsetof(player_record, dig), sizeof(int));
                mark(base + offsetof(player_record, can_move), sizeof(int));
                mark(base + offsetof(player_record, flash), sizeof(int));
                mark(base + offsetof(player_record, active_item), sizeof(int));
                mark(base + offsetof(player_record, active_item_index), sizeof(int));
            }
        }
        at += n;
    });
    return idle;
}

namespace {
// The array sizes must match those in `game_world`, because the copies below take their byte
// counts from there.
struct fresh_state {
    player_record records[PLAYERS_MAX];
    int lit_bombs[PLAYERS_MAX];
    int frozen[100];
    int items[5];
};
fresh_state fresh;
}  // namespace

void snapshot_keep_fresh()
{
    memcpy(fresh.records, game_world.players, sizeof game_world.players);
    memcpy(fresh.lit_bombs, game_world.lit_bombs, sizeof game_world.lit_bombs);
    memcpy(fresh.frozen, game_world.monster_AI_disabled, sizeof game_world.monster_AI_disabled);
    memcpy(fresh.items, game_world.tmpitemlist, sizeof game_world.tmpitemlist);
}

// Relies on `snapshot_keep_fresh` having run before any level was started; what it stored is put
// back unchanged however many runs follow.
void snapshot_back_to_fresh()
{
    memcpy(game_world.players, fresh.records, sizeof game_world.players);
    memcpy(game_world.lit_bombs, fresh.lit_bombs, sizeof game_world.lit_bombs);
    memcpy(game_world.monster_AI_disabled, fresh.frozen, sizeof game_world.monster_AI_disabled);
    memcpy(game_world.tmpitemlist, fresh.items, sizeof game_world.tmpitemlist);
}
