// The object rules of a tick that other rule families call: gravity and
// generators, pushing and the mower, teleporters, the player's turn, bombs
// and explosions, monsters, and the mode rules of diamonds and level end.
// Each acts on the world it is given and queues the sounds it asks for in
// it (world_sounds_play hands them on).
#ifndef KORVADEL_RULES_H
#define KORVADEL_RULES_H

#include "engine/moves.h"
#include "engine/rule_numbers.h"
#include "engine/world.h"

// What a rule of the main pass did to the cells after its own in its row:
// could one of them now act where its rule would have done nothing before
// (a resting object that may now roll, a generator that may now let go, an
// object brought in)? The main pass tests those cells again as far as the
// rule reached.
enum rule_reach {
    REACH_NONE = 0,  // none of them: nothing changed, or only towards rest
    REACH_NEXT = 1,  // its own cell freed: the next cell's object may roll into it
    REACH_TWO = 2,   // a shove to the right: the two next cells changed
    REACH_ANY = 3,   // a blast or a player's turn: anything
};

// Falling and pushing (gravity.cpp, mower.cpp).
rule_reach game_gravity(world &w, int x, int y, int code);  // a diamond or boulder cell in the main pass
void game_generator(world &w, int x, int y, int code);  // a generator cell in the main pass
int game_check_fall(const world &w, int x, int y);      // -1 roll left, +1 right, 0 none
void player_pushes_object(world &w, int player, int x, int y, int dx, int dy, int distance, int code);
// Mower rules of the turn: grab or let go of the mower in (tx, ty); put the
// mower down again after following it from (x, y), t2 = the code two cells
// ahead at the start of the turn.
void game_mower_grab(world &w, int p, int tx, int ty);
void game_mower_follow(world &w, int p, int x, int y, int dx, int dy, int t2);

// Teleporters (teleport.cpp).
void teleport_object(world &w, int x, int y);
// The destinations of each teleporter state (teleporter_index, world.h).
void teleporter_index_build(const world &w, teleporter_index &index);
void teleport_object(world &w, int x, int y, const teleporter_index *index);

// The player's turn (turn.cpp): 1 when the player finished the level.
int game_player_turn(world &w, int x, int y);

// Bombs and explosions (bombs.cpp).
void game_explosion(world &w, int x0, int y0, int kind, int range);
// A bomb is lit with fuse 1 (19 when a blast sets it off) and goes off in
// the bomb pass that takes its fuse past 20.
#define BOMB_FUSE_LIT 1
#define BOMB_FUSE_CHAINED 19
#define BOMB_FUSE_LAST 20
// The range of a bomb whose owner is owner (player + 1; 0 none).
int bomb_range(const world &w, int owner);
// How far one arm of a cross blast from (x0, y0) reaches, in cells.
int bomb_arm_length(const world &w, int x0, int y0, int dx, int dy, int range, bool players_gone);
// Ticks from now until a lit bomb with this fuse goes off in w.
int bomb_ticks_left(const world &w, int fuse);
// p's bombs in the level, counted cell by cell.
int game_count_lit_bombs(const world &w, int p);
// Lays p's bomb on (x, y) when dig, stock, count and the target (tx, ty) allow.
void game_bomb_lay(world &w, int p, int x, int y, int dig, int lit_bombs, int tx, int ty);
// Picks up the lying bomb in (tx, ty).
void game_bomb_pickup(world &w, int p, int tx, int ty);
void game_bomb_pass(world &w);
void game_explosion_item_pick(world &w, int x, int y);
// Layer 3, the bomb owner and the fuse of a cell inside the grid, written so
// that w.bombs_of stays the count of each owner's bombs and w.lit_bomb_bits
// the map of the lit ones.
void bomb_cell_set(world &w, int x, int y, int layer3);
void bomb_owner_set(world &w, int x, int y, int owner);
void bomb_fuse_set(world &w, int x, int y, int fuse);
// Counts w.bombs_of and maps the lit bombs afresh from the level's cells.
void bomb_count_all(world &w);

// Monsters (monsters.cpp).
rule_reach game_monster_bf(world &w, int x, int y, int code);  // B and F: contact test and movement
rule_reach game_monster_m(world &w, int x, int y, int code);   // M and m: shove and movement
rule_reach game_monster(world &w, int x, int y, int code);     // any of the four, as the two above
// True when the monster stepped (and freed its cell).
bool monster_move(world &w, int x, int y, int kind, int turn);
void switch_AI(world &w, int code);
int monster_frame(const world &w, int x, int y, int frame, int block, int frames, int row);

// Modes and level end (modes.cpp).
void game_diamond_pickup(world &w, int p, int tx, int ty);
void game_level_finish(world &w, int p);

// A sound the rules ask for, queued in w (dropped, and counted, past
// SOUND_QUEUE_MAX in one tick) when `asked`, without a branch on it:
// otherwise the request is written past the queue's end and not counted.
inline void world_sound_if(world &w, bool asked, int id, int channel)
{
    if (w.sounds_num < SOUND_QUEUE_MAX) {
        w.sounds[w.sounds_num] = {(int8_t)id, (int8_t)channel};
        w.sounds_num += (int)asked;
    } else {
        w.sounds_dropped += (int)asked;
    }
}
inline void world_sound(world &w, int id, int channel) { world_sound_if(w, true, id, channel); }
// A rule carried `what` from (fx, fy) to (tx, ty) when `moved` (without a
// branch on it): noted for the display when w is the game's.
inline void world_move_if(world &w, bool moved, int fx, int fy, int tx, int ty, int what)
{
    if (!w.side)
        moves_note_if(moved, fx, fy, tx, ty, what);
}
inline void world_move(world &w, int fx, int fy, int tx, int ty, int what)
{
    world_move_if(w, true, fx, fy, tx, ty, what);
}

// Hands w's queued sounds to the edge and empties the queue.
void world_sounds_play(world &w);

#endif
