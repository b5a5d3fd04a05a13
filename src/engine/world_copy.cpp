// Copying and comparing worlds; see world_copy.h.
#include "engine/world_copy.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

// Makes, copies and compares worlds by treating a world as plain bytes. A layer lies at the same
// offset in two worlds, so the copy and the comparison walk the layers of one world and reach the
// other's by offset. The copy takes the layers first and then the block behind them in one piece.
// The comparison runs from the level values over the layers to the game values, players and
// generator, and keeps the first difference it meets.
static_assert(std::is_trivially_copyable<world>::value, "a world copies as bytes");

world *world_new()
{
    // Zeroed pages cost nothing until a level is loaded into them; the
    // construction only writes the members that have a default.
    void *bytes = calloc(1, sizeof(world));
    if (bytes == nullptr)
        return nullptr;
    // Placement new starts the object in the calloc block without allocating, which is why free,
    // not delete, has to release it.
    world *w = new (bytes) world;
    // world_copy keeps the target's own flag, so this mark outlasts a copy from a world that is
    // not a side world.
    w->side = true;
    return w;
}

void world_free(world *w) { free(w); }

// Everything after the layers lies in one block.
static const size_t values_at = offsetof(world, teleporters);

void world_copy(world &dst, const world &src)
{
    // memcpy must not get overlapping ranges, and a world copied onto itself is already right.
    if (&dst == &src)
        return;
    // The larger count wins so that old rows of dst are overwritten too: with 10 rows in src and
    // 40 in dst, 40 are copied. It is taken before the values of dst change.
    const int a = world_rows(src), b = world_rows(dst);
    const size_t rows = (size_t)(a > b ? a : b);
    // Layer by layer: the rows in use of one layer lie one after the other.
    const char *from = reinterpret_cast<const char *>(&src);
    char *to = reinterpret_cast<char *>(&dst);
    world_for_each_layer(src, [&](const auto &layer) {
        const size_t at = (size_t)(reinterpret_cast<const char *>(&layer) - from);
        // Rows are copied at the full GRID_SIZE width, whatever the level's width, which keeps
        // them one unbroken run per layer.
        memcpy(to + at, layer.cells, sizeof layer.cells[0] * GRID_SIZE * rows);
    });
    const bool side = dst.side;
    memcpy(to + values_at, from + values_at, sizeof(world) - values_at);
    dst.side = side;
}

namespace {

struct comparer {
    world_difference *out;
    bool found = false;

    bool value(const char *what, long long a, long long b)
    {
        // Once a difference is found, later calls change nothing, so the order of the calls
        // decides which one is reported.
        if (found || a == b)
            return found;
        *out = {-1, 0, 0, what, a, b};
        found = true;
        return true;
    }
};

// The first cell (row by row) of the level where two layers differ.
template <typename T>
bool first_cell(const grid_plane<T> &a, const grid_plane<T> &b, int width, int rows, int *x, int *y)
{
    for (int r = 0; r < rows; r++) {
        const T *ra = a.row(r), *rb = b.row(r);
        // A whole row is compared at once and searched cell by cell only when its bytes differ; a
        // width of 0 compares nothing and counts as equal.
        if (memcmp(ra, rb, sizeof(T) * (size_t)width) == 0)
            continue;
        for (int c = 0; c < width; c++)
            if (ra[c] != rb[c]) {
                *x = c;
                *y = r;
                return true;
            }
    }
    return false;
}

}  // namespace

int world_compare(const world &a, const world &b, world_difference *out)
{
    world_difference ignored;
    comparer c{out != nullptr ? out : &ignored};
    c.value("level_w", a.level_w, b.level_w);
    c.value("level_h", a.level_h, b.level_h);
    c.value("level", a.level, b.level);
    c.value("diamonds", a.diamonds, b.diamonds);
    // Below, a's width and rows are used for both worlds, which holds only once their sizes are
    // known to agree.
    if (c.found)
        return 1;

    auto clip = [](int v) { return v < 0 ? 0 : (v > GRID_SIZE ? GRID_SIZE : v); };
    const int width = clip(a.level_w), rows = clip(a.level_h);
    int layer = 0;
    const char *base_a = reinterpret_cast<const char *>(&a);
    world_for_each_layer(a, [&](const auto &la) {
        if (c.found)
            return;
        // The same layer of b lies at the same place in b.
        const size_t at = (size_t)(reinterpret_cast<const char *>(&la) - base_a);
        const auto &lb = *reinterpret_cast<const std::remove_reference_t<decltype(la)> *>(
            reinterpret_cast<const char *>(&b) + at);
        int x = 0, y = 0;
        if (first_cell(la, lb, width, rows, &x, &y)) {
            *c.out = {layer, x, y, world_layer_name(layer), la.at(x, y), lb.at(x, y)};
            c.found = true;
        }
        layer++;
    });
    if (c.found)
        return 1;

    c.value("teleporters_num", a.teleporters_num, b.teleporters_num);
    c.value("teleporter_state", a.teleporter_state, b.teleporter_state);
    // a's count serves both: had the counts differed, found would be set and the loop would not
    // run.
    const int n = a.teleporters_num < 0 ? 0 : (a.teleporters_num > TELEPORTERS_MAX ? TELEPORTERS_MAX : a.teleporters_num);
    for (int i = 0; i < n && !c.found; i++) {
        c.value("teleporters.x", a.teleporters[i].x, b.teleporters[i].x);
        c.value("teleporters.y", a.teleporters[i].y, b.teleporters[i].y);
        c.value("teleporters.state", a.teleporters[i].state, b.teleporters[i].state);
    }
    c.value("players_num", a.players_num, b.players_num);
    c.value("mode_ID", a.mode_ID, b.mode_ID);
    c.value("frame", a.frame, b.frame);
    c.value("speedrun_set", a.speedrun_set, b.speedrun_set);
    c.value("mappack_end_reaced", a.mappack_end_reaced, b.mappack_end_reaced);
    c.value("living_count", a.living_count, b.living_count);
    for (int code : {OBJ_MONSTER_B, OBJ_MONSTER_F, OBJ_MONSTER_M, OBJ_MONSTER_SMALL_M})
        c.value("monster_AI_disabled", a.monster_AI_disabled[code], b.monster_AI_disabled[code]);
    const int playing = a.players_num < 0 ? 0 : (a.players_num > PLAYERS_MAX ? PLAYERS_MAX : a.players_num);
    for (int p = 0; p < playing && !c.found; p++) {
        const player_record &pa = a.players[p], &pb = b.players[p];
        c.value("player.score", pa.score, pb.score);
        c.value("player.total_score", pa.total_score, pb.total_score);
        c.value("player.x", pa.x, pb.x);
        c.value("player.y", pa.y, pb.y);
        c.value("player.dir", pa.dir, pb.dir);
        c.value("player.dig", pa.dig, pb.dig);
        c.value("player.flash", pa.flash, pb.flash);
        c.value("player.success", pa.success, pb.success);
        c.value("player.dead", pa.dead, pb.dead);
        c.value("player.holds_object", pa.holds_object, pb.holds_object);
        c.value("player.was_teleported", pa.was_teleported, pb.was_teleported);
        c.value("player.bombs", pa.bombs, pb.bombs);
        c.value("player.active_item", pa.active_item, pb.active_item);
        c.value("player.active_item_index", pa.active_item_index, pb.active_item_index);
        c.value("player.bombrange", pa.bombrange, pb.bombrange);
        c.value("player.max_active_bombs", pa.max_active_bombs, pb.max_active_bombs);
        c.value("player.invulnerable", pa.invulnerable, pb.invulnerable);
        for (int k = 0; k < 5; k++)
            c.value("player.diamonds", pa.diamonds[k], pb.diamonds[k]);
        // value() wrote x as 0; since the loop ends at the first difference, p is the player it
        // belongs to. Bombs differing for player 2 give layer -1, x 2 and y 0.
        if (c.found)
            c.out->x = p;  // the player, for a player's value
    }
    for (int i = 0; i < 31; i++)
        c.value("random.words", a.random.words[i], b.random.words[i]);
    c.value("random.front", a.random.front, b.random.front);
    c.value("random.back", a.random.back, b.random.back);
    return c.found ? 1 : 0;
}
