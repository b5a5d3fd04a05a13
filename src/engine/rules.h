// The object rules of a tick that other rule families call: gravity and
// generators, pushing and the mower, teleporters, the player's turn, bombs
// and explosions, monsters, and the mode rules of diamonds and level end.
#ifndef KORVADEL_RULES_H
#define KORVADEL_RULES_H

// Falling and pushing (gravity.cpp, mower.cpp).
void game_gravity(int x, int y, int code);    // a diamond or boulder cell in the main pass
void game_generator(int x, int y, int code);  // a generator cell in the main pass
int game_check_fall(int x, int y);            // -1 roll left, +1 right, 0 none
void player_pushes_object(int player, int x, int y, int dx, int dy, int distance, int code);
// Mower rules of the turn: grab or let go of the mower in (tx, ty); put the
// mower down again after following it from (x, y), t2 = the code two cells
// ahead at the start of the turn.
void game_mower_grab(int p, int tx, int ty);
void game_mower_follow(int p, int x, int y, int dx, int dy, int t2);

// Teleporters (teleport.cpp).
void teleport_object(int x, int y);

// The player's turn (turn.cpp): 1 when the player finished the level.
int game_player_turn(int x, int y);

// Bombs and explosions (bombs.cpp).
extern int (&tmpitemlist)[5];
void game_explosion(int x0, int y0, int kind, int range);
int game_count_lit_bombs(int p);
// Lays p's bomb on (x, y) when dig, stock, count and the target (tx, ty) allow.
void game_bomb_lay(int p, int x, int y, int dig, int lit_bombs, int tx, int ty);
// Picks up the lying bomb in (tx, ty).
void game_bomb_pickup(int p, int tx, int ty);
void game_bomb_pass();
void game_explosion_item_pick(int x, int y);

// Monsters (monsters.cpp).
extern int (&monster_AI_disabled)[100];
void game_monster_bf(int x, int y, int code);  // B and F: contact test and movement
void game_monster_m(int x, int y, int code);   // M and m: shove and movement
void monster_move(int x, int y, int kind, int turn);
void switch_AI(int code);
int monster_frame(int x, int y, int frame, int block, int frames, int row);

// Modes and level end (modes.cpp).
void game_diamond_pickup(int p, int tx, int ty);
void game_level_finish(int p);

#endif
