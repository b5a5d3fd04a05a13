// The world checksum; see world_hash.h.
#include "engine/world_hash.h"

#include <cstring>

#include "engine/game.h"
#include "engine/play.h"
#include "engine/player_record.h"
#include "engine/random.h"
#include "engine/rules.h"
#include "engine/world.h"

uint64_t hash_bytes(uint64_t h, const void *bytes, size_t n)
{
    const unsigned char *b = (const unsigned char *)bytes;
    for (size_t i = 0; i < n; i++) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}

namespace {

// Word-wise mixing for the layers: one multiply per cell.
struct mixer {
    uint64_t h = HASH_SEED;
    void add(int64_t v)
    {
        h ^= (uint64_t)v;
        h *= 0x100000001b3ull;
        h ^= h >> 29;
    }
};

}  // namespace

uint64_t world_checksum() { return world_checksum(game_world); }

uint64_t world_checksum(const world &wd)
{
    mixer m;
    const int w = wd.level_w < 0 ? 0 : (wd.level_w > GRID_SIZE ? GRID_SIZE : wd.level_w);
    const int h = wd.level_h < 0 ? 0 : (wd.level_h > GRID_SIZE ? GRID_SIZE : wd.level_h);
    m.add(wd.level_w);
    m.add(wd.level_h);
    m.add(wd.level);
    m.add(wd.diamonds);
    world_for_each_layer(wd, [&](const auto &layer) {
        for (int x = 0; x < w; x++)
            for (int y = 0; y < h; y++)
                m.add(layer[x][y]);
    });
    m.add(wd.teleporters_num);
    m.add(wd.teleporter_state);
    for (int i = 0; i < wd.teleporters_num && i < TELEPORTERS_MAX; i++) {
        m.add(wd.teleporters[i].x);
        m.add(wd.teleporters[i].y);
        m.add(wd.teleporters[i].state);
    }
    m.add(wd.players_num);
    m.add(wd.mode_ID);
    m.add(wd.frame);
    m.add(wd.speedrun_set);
    m.add(wd.mappack_end_reaced);
    m.add(wd.living_count);
    // The monster freezes (the only codes a freeze key switches). The lit
    // bomb counts and the list of blast picks are scratch values, written
    // right before each use, and stay out.
    static const int frozen_codes[] = {OBJ_MONSTER_B, OBJ_MONSTER_F, OBJ_MONSTER_M, OBJ_MONSTER_SMALL_M};
    for (int code : frozen_codes)
        m.add(wd.monster_AI_disabled[code]);
    // The records of the players who play; the others' records are left
    // over from earlier levels and games, and nothing in a level reads them.
    const int playing = wd.players_num < 0 ? 0 : (wd.players_num > PLAYERS_MAX ? PLAYERS_MAX : wd.players_num);
    for (int p = 0; p < playing; p++) {
        const player_record &r = wd.players[p];
        const int fields[] = {r.score, r.total_score, r.x, r.y, r.dir, r.dig, r.flash,
                              r.success, r.dead, r.holds_object, r.was_teleported, r.bombs,
                              r.active_item, r.active_item_index, r.bombrange, r.max_active_bombs,
                              r.invulnerable, r.diamonds[0], r.diamonds[1], r.diamonds[2],
                              r.diamonds[3], r.diamonds[4]};
        for (int v : fields)
            m.add(v);
        const char *name = player_bindings[p].name;
        m.h = hash_bytes(m.h, name, strnlen(name, sizeof player_bindings[p].name));
    }
    for (uint32_t word : wd.random.words)
        m.add(word);
    m.add(wd.random.front);
    m.add(wd.random.back);
    return m.h;
}
