// The player records: initialisation per mode, scores, keys and items, the
// glide of the view, walking frames and the lookup by cell.
#include <gtest/gtest.h>

#include <string>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/player_record.h"
#include "engine/rules.h"
#include "support/edge_record.h"
#include "support/world_failure.h"
#include "engine/world.h"

namespace {

// Puts every player record into a known state: VERSUS mode, all switches off, default keys, player
// p at cell 5 + p, 7 with the view on the same cell. Keys have to be set separately because
// player_init leaves them alone. Later tests rely on these positions, for example player 1 at 6x7.
class PlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        configfile_set_switches(0, 0, 0, 0);
        game_world.mode_ID = VERSUS;
        // Sounds are queued by the rules and reach the record only when played. Playing comes
        // before the clearing, or old sounds would be counted by the first test that plays its
        // own.
        world_sounds_play(game_world);  // what earlier cases left queued is not ours
        edge_record_clear();
        for (int p = 0; p < PLAYERS_MAX; p++) {
            player_set_default_keys(p);
            player_init(game_world, p, 5 + p, 7, 5 + p, 7);
        }
    }
};

// Key codes as the game receives them. The arrows and right control are player 0's default
// directions and dig key, hash and plus step his item back and forward, and the F keys belong to
// no player's settings.
const int KEY_UP = 273, KEY_RIGHT = 275, KEY_DOWN = 274, KEY_LEFT = 276, KEY_RCTRL = 305;
const int KEY_HASH = 35, KEY_PLUS = 43, KEY_F1 = 282, KEY_F5 = 286, KEY_F6 = 287, KEY_F7 = 288;

// BOMBERDASH starts with 99 bombs, the bomb as active item and one active bomb at a time. The
// other modes start with no bombs, the free item and a limit of 100. God mode is independent of
// the mode and shows as an invulnerability of -1.
TEST_F(PlayerTest, InitByMode)
{
    struct row {
        int mode;
        int godmode;
        int bombs, item, index, max_bombs, invulnerable;
    };
    const row rows[] = {
        {BOMBERDASH, 0, 99, OBJ_BOMB, 1, 1, 0},
        {BOMBERDASH, 1, 99, OBJ_BOMB, 1, 1, -1},
        {VERSUS, 0, 0, OBJ_FREE, 0, 100, 0},
        {COOP, 1, 0, OBJ_FREE, 0, 100, -1},
        {SPEEDRUN, 0, 0, OBJ_FREE, 0, 100, 0},
        {RACE, 0, 0, OBJ_FREE, 0, 100, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.mode);
        configfile_set_switches(0, 0, 0, r.godmode);
        game_world.mode_ID = r.mode;
        // Cell and view get different numbers so that a mix-up of the two pairs of arguments would
        // show.
        player_init(game_world, 2, 3, 4, 1, 2);
        EXPECT_EQ(player_get_bombs(game_world, 2), r.bombs);
        EXPECT_EQ(player_get_active_item(game_world, 2), r.item);
        EXPECT_EQ(player_get_active_item_index(game_world, 2), r.index);
        EXPECT_EQ(player_get_max_active_bombs(game_world, 2), r.max_bombs);
        EXPECT_EQ(player_get_bombrange(game_world, 2), 1);
        EXPECT_EQ(player_get_invulnerable(game_world, 2), r.invulnerable);
        int x, y;
        double vx, vy;
        player_get_position(game_world, 2, &x, &y);
        player_get_view_position(game_world, 2, &vx, &vy);
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 4);
        EXPECT_DOUBLE_EQ(vx, 1.0);
        EXPECT_DOUBLE_EQ(vy, 2.0);
    }
    // The god-mode value stays through the level: the play loop never counts it down.
    EXPECT_EQ(player_get_invulnerable(game_world, 2), 0);
    configfile_set_switches(0, 0, 0, 1);
    player_init(game_world, 2, 3, 4, 3, 4);
    EXPECT_EQ(player_get_invulnerable(game_world, 2), -1);
}

// Fills a record with as much state as the calls allow, then starts a new level on it. Total
// score, name and keys belong to the player and survive; score, diamonds, success, held object,
// pressed keys, the dead flag and the teleported flag belong to the level and are cleared.
TEST_F(PlayerTest, InitClearsLevelStateAndKeepsTotalNameAndKeys)
{
    player_set_name(1, "Tove");
    player_add_total_score(game_world, 1, 42);
    player_got_diamond(game_world, 1, 3);
    player_set_success(game_world, 1);
    player_set_holds_object(game_world, 1, OBJ_MOWER);
    player_beam_to(game_world, 1, 40, 40);
    player_keypress(game_world, 119); // w: up for player 1
    player_keypress(game_world, 9);   // tab: dig
    player_dead(game_world, 1);
    // The keys are changed only after the presses above, which depend on the default codes 119 and
    // 9.
    player_set_keys(1, 1, 2, 3, 4, 5, 6, 7);

    player_init(game_world, 1, 8, 9, 8, 9);
    EXPECT_EQ(player_get_total_score(game_world, 1), 42);
    EXPECT_STREQ(player_get_name(1), "Tove");
    int k[7];
    player_get_keys(1, &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6]);
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(k[i], i + 1);
    EXPECT_EQ(player_get_score(game_world, 1), 0);
    EXPECT_EQ(player_get_diamonds_by_colourid(game_world, 1, 3), 0);
    EXPECT_EQ(player_get_success(game_world, 1), 0);
    EXPECT_EQ(player_get_flash(game_world, 1), 0);
    EXPECT_EQ(player_get_dead(game_world, 1), 0);
    EXPECT_EQ(player_get_holds_object(game_world, 1), 0);
    EXPECT_EQ(player_was_teleported(game_world, 1), 0);
    // Starting from 9 shows that the query really writes zeros.
    int dx = 9, dy = 9, dig = 9;
    player_get_dir(game_world, 1, &dx, &dy, &dig);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(dig, 0);
    // The item list is filled on every init.
    const int list[PLAYER_ITEMS] = {1, 17, 4, 2, 3, 5, 7, 11, 13, 14, 15};
    // The list is one array for all players: an entry spoiled here is repaired by starting player
    // 0, whichever player was started before.
    playeritemlist[4] = 999;
    player_init(game_world, 0, 1, 1, 1, 1);
    for (int i = 0; i < PLAYER_ITEMS; i++)
        EXPECT_EQ(playeritemlist[i], list[i]);
}

// The total score and the level's diamond counts are kept apart: player_null_score clears the
// totals, while gaining and losing diamonds moves the score and the count of that colour.
TEST_F(PlayerTest, ScoresDiamondsAndSounds)
{
    player_null_score(game_world);
    player_add_total_score(game_world, 0, 10);
    player_lost_total_points(game_world, 0, 3);
    EXPECT_EQ(player_get_total_score(game_world, 0), 7);
    player_null_score(game_world);
    EXPECT_EQ(player_get_total_score(game_world, 0), 0);

    player_got_diamond(game_world, 0, 2);
    player_lost_diamond(game_world, 0, 2);
    EXPECT_EQ(player_get_score(game_world, 0), 0);
    EXPECT_EQ(player_get_diamonds_by_colourid(game_world, 0, 2), 0);
    world_sounds_play(game_world);  // the sounds the rules queued
    // One diamond gained and one lost make two sounds of number 7.
    EXPECT_EQ(edge_sound_count(7, -1), 2);

    player_lost_diamond(game_world, 0, 4); // counts are not bounded
    EXPECT_EQ(player_get_score(game_world, 0), -1);
    EXPECT_EQ(player_get_diamonds_by_colourid(game_world, 0, 4), -1);

    // A colour outside 0..4 counts as a diamond but never touches another field.
    const int bombs = player_get_bombs(game_world, 0);
    player_got_diamond(game_world, 0, 5);
    player_got_diamond(game_world, 0, -1);
    // The score stood at -1 after the loss above, and the two diamonds of unknown colour bring it
    // to 1. The bomb fields are compared because a write outside the colour counts could land in a
    // neighbouring field.
    EXPECT_EQ(player_get_score(game_world, 0), 1);
    EXPECT_EQ(player_get_bombs(game_world, 0), bombs);
    EXPECT_EQ(player_get_bombrange(game_world, 0), 1);

    player_got_bomb(game_world, 3);
    EXPECT_EQ(player_get_bombs(game_world, 3), 1);
    world_sounds_play(game_world);  // the sounds the rules queued
    EXPECT_EQ(edge_sound_count(10, -1), 1);
}

// In VERSUS the bomb range starts at 1 and the limit at 100, and each level-up adds one. The
// invulnerable time is 99 after a single decrease. Success and flash are switched on and off
// together.
TEST_F(PlayerTest, PowersAndSuccess)
{
    player_bombrange_levelup(game_world, 0);
    player_max_active_bombs_levelup(game_world, 0);
    EXPECT_EQ(player_get_bombrange(game_world, 0), 2);
    EXPECT_EQ(player_get_max_active_bombs(game_world, 0), 101);
    player_invulnerable(game_world, 0);
    player_decrease_invulnerable_time(game_world, 0);
    EXPECT_EQ(player_get_invulnerable(game_world, 0), 99);
    player_set_success(game_world, 0);
    EXPECT_EQ(player_get_success(game_world, 0), 1);
    EXPECT_EQ(player_get_flash(game_world, 0), 1);
    player_remove_success(game_world, 0);
    EXPECT_EQ(player_get_success(game_world, 0), 0);
    EXPECT_EQ(player_get_flash(game_world, 0), 0);
}

TEST_F(PlayerTest, NameIsCutTo63Characters)
{
    const std::string longname(70, 'x');
    // The letters after the 63rd character differ from the rest, so a cut one place too late would
    // be visible.
    player_set_name(0, (longname.substr(0, 63) + "ABCDEFG").c_str());
    EXPECT_EQ(std::string(player_get_name(0)), longname.substr(0, 63));
    // Here source and target are the same memory, so setting a name must cope with a pointer it
    // handed out itself.
    player_set_name(0, player_get_name(0)); // its own storage
    EXPECT_EQ(std::string(player_get_name(0)), longname.substr(0, 63));
    player_set_name(0, "");
    EXPECT_STREQ(player_get_name(0), "");
}

// The cell in the death message is the one from SetUp, 5 + 1 = 6. Losing a diamond prints nothing,
// which is why four calls give three lines.
TEST_F(PlayerTest, DebugLinesGoToStandardError)
{
    configfile_set_switches(1, 0, 0, 0);
    testing::internal::CaptureStderr();
    player_got_diamond(game_world, 1, 3);
    player_dead(game_world, 1);
    player_beam_to(game_world, 2, 105, 7);
    player_lost_diamond(game_world, 1, 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Player1 got diamond with colour 3\nPlayer1  died at 6x7\nPlayer2 set at 105x7\n");
    configfile_set_switches(0, 0, 0, 0);
    testing::internal::CaptureStderr();
    player_got_diamond(game_world, 1, 3);
    player_dead(game_world, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// ---- controls ----

int dir_of(int p)
{
    int dx = 0, dy = 0, dig = 0;
    player_get_dir(game_world, p, &dx, &dy, &dig);
    if (dx == 0 && dy == -1) return 1;
    if (dx == 1 && dy == 0) return 2;
    if (dx == 0 && dy == 1) return 3;
    if (dx == -1 && dy == 0) return 4;
    return 0;
}

// Returns only the dig value: 0 for no digging, otherwise the object number of the item plus one.
int dig_of(int p)
{
    int dx, dy, dig = 0;
    player_get_dir(game_world, p, &dx, &dy, &dig);
    return dig;
}

TEST_F(PlayerTest, DefaultKeys)
{
    // The columns are up, right, down, left, dig, item back and item forward, the same order as in
    // player_set_keys.
    const int table[4][7] = {
        {273, 275, 274, 276, 305, 35, 43},
        {119, 100, 115, 97, 9, 113, 101},
        {264, 262, 261, 260, 256, 269, 270},
        {105, 108, 107, 106, 110, 117, 111},
    };
    for (int p = 0; p < 4; p++) {
        int k[7];
        player_get_keys(p, &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6]);
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(k[i], table[p][i]) << "player " << p << " key " << i;
    }
    player_set_keys(0, 1, 2, 3, 4, 5, 6, 7);
    // Numbers outside the players must be ignored. Player 0's keys were changed just before, so a
    // call that fell back on him would undo that.
    player_set_default_keys(4);
    player_set_default_keys(-1);
    int k[7];
    player_get_keys(0, &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6]);
    EXPECT_EQ(k[0], 1);
    EXPECT_EQ(k[6], 7);
}

// The latest pressed direction counts. Releasing a key stops the player only if it is the key of
// the current direction: letting go of right while walking up changes nothing.
TEST_F(PlayerTest, DirectionPressAndRelease)
{
    player_keypress(game_world, KEY_RIGHT);
    EXPECT_EQ(dir_of(0), 2);
    player_keypress(game_world, KEY_UP);
    EXPECT_EQ(dir_of(0), 1);
    player_keydepress(game_world, KEY_RIGHT);
    EXPECT_EQ(dir_of(0), 1);
    player_keydepress(game_world, KEY_UP);
    EXPECT_EQ(dir_of(0), 0);

    player_keypress(game_world, KEY_DOWN);
    player_keypress(game_world, KEY_LEFT);
    EXPECT_EQ(dir_of(0), 4);
    player_keydepress(game_world, KEY_LEFT);
    // Down is still held here, but the player stops; a direction pressed earlier does not come
    // back.
    EXPECT_EQ(dir_of(0), 0);
    // The other players are untouched by player 0's keys.
    for (int p = 1; p < 4; p++)
        EXPECT_EQ(dir_of(p), 0);

    player_keypress(game_world, KEY_RCTRL);
    // The dig value is the active item plus one, so that 0 can mean that nothing is dug.
    EXPECT_EQ(dig_of(0), OBJ_FREE + 1);
    player_keydepress(game_world, KEY_RCTRL);
    EXPECT_EQ(dig_of(0), 0);
}

// The press is compared with up first and down afterwards, so the shared key ends as down. Its
// release still stops the player.
TEST_F(PlayerTest, OneKeyBoundTwiceTheLaterTestWins)
{
    player_set_keys(0, 50, 51, 50, 52, 53, 54, 55); // up and down on one key
    player_keypress(game_world, 50);
    EXPECT_EQ(dir_of(0), 3);
    player_keydepress(game_world, 50);
    EXPECT_EQ(dir_of(0), 0);
}

// A press is offered to every player and does not end at the first match. Player 2 takes over
// three of player 0's keys here, for up, dig and the next item.
TEST_F(PlayerTest, KeyBoundToTwoPlayersActsForBoth)
{
    player_set_keys(2, KEY_UP, 262, 261, 260, KEY_RCTRL, 269, KEY_PLUS);
    player_keypress(game_world, KEY_UP);
    player_keypress(game_world, KEY_RCTRL);
    player_keypress(game_world, KEY_PLUS);
    EXPECT_EQ(dir_of(0), 1);
    EXPECT_EQ(dir_of(2), 1);
    EXPECT_EQ(player_get_active_item_index(game_world, 0), 1);
    EXPECT_EQ(player_get_active_item_index(game_world, 2), 1);
    // The dig key came before the item key, so the value is still that of the free item. Stepping
    // to the bomb does not change a dig already begun.
    EXPECT_EQ(dig_of(0), OBJ_FREE + 1);
    EXPECT_EQ(dig_of(2), OBJ_FREE + 1);
    EXPECT_EQ(dir_of(1), 0);
    player_keydepress(game_world, KEY_UP);
    EXPECT_EQ(dir_of(0), 0);
    EXPECT_EQ(dir_of(2), 0);
}

// Stepping stops at the ends of the list and does not wrap. Without cheats index 2, the diamond,
// is the last that can be reached; with cheats it is index 10, the mower. So 12 presses without
// cheats still give the diamond.
TEST_F(PlayerTest, ItemSteppingWithAndWithoutCheats)
{
    struct row {
        int cheats;
        int presses;
        int index;
        int item;
    };
    const row rows[] = {
        {0, 1, 1, OBJ_BOMB}, {0, 2, 2, OBJ_DIAMOND}, {0, 3, 2, OBJ_DIAMOND}, {0, 12, 2, OBJ_DIAMOND},
        {1, 2, 2, OBJ_DIAMOND}, {1, 10, 10, OBJ_MOWER}, {1, 15, 10, OBJ_MOWER}, {1, 7, 7, OBJ_MONSTER_M},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "cheats " << r.cheats << " presses " << r.presses);
        configfile_set_switches(0, r.cheats, 0, 0);
        // A new start puts the index back to 0, so that the presses of the rows do not add up.
        player_init(game_world, 0, 1, 1, 1, 1);
        for (int i = 0; i < r.presses; i++)
            player_keypress(game_world, KEY_PLUS);
        EXPECT_EQ(player_get_active_item_index(game_world, 0), r.index);
        EXPECT_EQ(player_get_active_item(game_world, 0), r.item);
    }
    configfile_set_switches(0, 0, 0, 0);
    player_init(game_world, 0, 1, 1, 1, 1);
    player_keypress(game_world, KEY_HASH);
    EXPECT_EQ(player_get_active_item_index(game_world, 0), 0);
    EXPECT_EQ(player_get_active_item(game_world, 0), OBJ_FREE);
}

// The bomb has object number 17, which makes the dig value 18. One step back from index 1 reaches
// the free item at index 0.
TEST_F(PlayerTest, BomberStartsOnTheBombAndStepsBack)
{
    game_world.mode_ID = BOMBERDASH;
    player_init(game_world, 0, 1, 1, 1, 1);
    player_keypress(game_world, KEY_RCTRL);
    EXPECT_EQ(dig_of(0), 18);
    player_keydepress(game_world, KEY_RCTRL);
    player_keypress(game_world, KEY_HASH);
    EXPECT_EQ(player_get_active_item(game_world, 0), OBJ_FREE);
}

// player_set_active_item changes the item but not the index. The next key press, whatever the key,
// sets the item of all players from their index again, here 0.
TEST_F(PlayerTest, AnyKeyRereadsTheActiveItem)
{
    for (int p = 0; p < 4; p++)
        player_set_active_item(game_world, p, 999);
    player_keypress(game_world, 12345); // bound to nobody
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(player_get_active_item(game_world, p), OBJ_FREE);
}

// The cheat keys start digging with a fixed object, whatever item is active. As before the value
// is the object number plus one: F1 gives 5, the diamond with number 4.
TEST_F(PlayerTest, CheatKeysAndF6)
{
    struct row {
        int key;
        int dig;
    };
    const row rows[] = {{KEY_F1, 5}, {283, 6}, {284, 3}, {285, 4}, {KEY_F5, 12}, {KEY_F7, 14}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.key);
        configfile_set_switches(0, 1, 0, 0);
        player_init(game_world, 0, 1, 1, 1, 1);
        player_init(game_world, 1, 2, 1, 2, 1);
        player_keypress(game_world, r.key);
        EXPECT_EQ(dig_of(0), r.dig);
        EXPECT_EQ(dig_of(1), 0); // cheats are player 0's only
        configfile_set_switches(0, 0, 0, 0);
        // The second half needs a fresh record, otherwise the dig value of the first half would
        // still be there.
        player_init(game_world, 0, 1, 1, 1, 1);
        player_keypress(game_world, r.key);
        EXPECT_EQ(dig_of(0), 0);
    }
    // F6 digs for everybody, with or without cheats.
    game_world.mode_ID = BOMBERDASH;
    for (int p = 0; p < 4; p++)
        player_init(game_world, p, p, 1, p, 1);
    // The loop above has left the cheat switch off, so this is the case without cheats.
    player_keypress(game_world, KEY_F6);
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(dig_of(p), OBJ_BOMB + 1);
}

// ---- motion ----

TEST_F(PlayerTest, DirectionQueryAndMove)
{
    const int vectors[5][2] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int d = 0; d < 5; d++) {
        game_world.players[0].dir = d;
        int dx = 7, dy = 7, dig;
        player_get_dir(game_world, 0, &dx, &dy, &dig);
        EXPECT_EQ(dx, vectors[d][0]);
        EXPECT_EQ(dy, vectors[d][1]);
    }
    game_world.players[0].dir = 9;
    int dx = 7, dy = 7, dig = 7;
    player_get_dir(game_world, 0, &dx, &dy, &dig);
    // An unknown direction leaves dx and dy as the caller set them, while dig is written all the
    // same. Callers should therefore give both a value first.
    EXPECT_EQ(dx, 7);
    EXPECT_EQ(dy, 7);
    EXPECT_EQ(dig, 0);

    player_init(game_world, 0, 10, 10, 10, 10);
    player_keypress(game_world, KEY_LEFT);
    player_move(game_world, 0);
    // Left has not been released, yet only up counts for the second step: 10x10 goes to 9x10 and
    // then to 9x9.
    player_keypress(game_world, KEY_UP);
    player_move(game_world, 0);
    int x, y;
    player_get_position(game_world, 0, &x, &y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 9);
    game_world.players[0].dir = 9;
    player_move(game_world, 0); // an unknown direction stays put
    player_get_position(game_world, 0, &x, &y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 9);
}

// Beaming moves the cell at once but leaves the view behind, which then glides after it like on
// any other move.
TEST_F(PlayerTest, BeamKeepsTheViewAndCanMovePlaysTheStep)
{
    player_init(game_world, 0, 5, 3, 5, 3);
    player_beam_to(game_world, 0, 105, 3);
    EXPECT_EQ(player_was_teleported(game_world, 0), 1);
    double vx, vy;
    player_get_view_position(game_world, 0, &vx, &vy);
    EXPECT_DOUBLE_EQ(vx, 5.0);
    int calls = 0;
    // The flag alternates because the view has to move on both kinds of frame. The limit of 1000
    // keeps a view that never arrives from hanging the test.
    while (vx != 105.0 && calls < 1000) {
        player_next_frame(game_world, 0, calls % 2 == 0);
        player_get_view_position(game_world, 0, &vx, &vy);
        calls++;
    }
    // The distance of 100 cells is covered in steps of 0.85: 117 of them make 99.45, and call 118
    // closes the remaining 0.55.
    EXPECT_EQ(calls, 118);

    player_can_move(game_world, 0, 1);
    player_can_move(game_world, 0, 0);
    EXPECT_EQ(game_world.players[0].can_move, 0);
    world_sounds_play(game_world);  // the sounds the rules queued
    // Both calls queue the sound, also the one that passes 0.
    EXPECT_EQ(edge_sound_count(5, -1), 2);
}

// Each frame moves the view 0.85 of a cell towards the player and sets it exactly on the cell once
// less than one step is left. From 10 to 12 that is 10.85, 11.7 and 12; from 14 it runs the same
// way downwards. The view never overshoots, and at rest it stays.
TEST_F(PlayerTest, GlideSteps)
{
    struct row {
        double view;
        int grid;
        double after[3];
    };
    const row rows[] = {
        {10.0, 12, {10.85, 11.7, 12.0}},
        {12.0, 12, {12.0, 12.0, 12.0}},
        {11.9, 12, {12.0, 12.0, 12.0}},
        {14.0, 12, {13.15, 12.3, 12.0}},
        {12.1, 12, {12.0, 12.0, 12.0}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.view);
        player_init(game_world, 1, r.grid, r.grid, 0, 0);
        game_world.players[1].view_x = r.view;
        game_world.players[1].view_y = r.view;
        for (double expected : r.after) {
            player_next_frame(game_world, 1, 1);
            double vx, vy;
            player_get_view_position(game_world, 1, &vx, &vy);
            // Sums of 0.85 are not exact in binary, so a small tolerance is needed here.
            EXPECT_NEAR(vx, expected, 1e-9);
            EXPECT_NEAR(vy, expected, 1e-9);
        }
    }
    // One cell walked in a tick is caught up within the tick's two frames.
    player_init(game_world, 1, 4, 4, 4, 4);
    game_world.players[1].dir = 2;
    player_move(game_world, 1);
    player_next_frame(game_world, 1, 1);
    player_next_frame(game_world, 1, 0);
    double vx, vy;
    player_get_view_position(game_world, 1, &vx, &vy);
    // The first frame reaches 4.85 and the second lands on 5. With a step below half a cell the
    // view of a walking player would fall further behind with every tick.
    EXPECT_DOUBLE_EQ(vx, 5.0);

    int px, py;
    game_world.players[1].view_x = 2.5;
    game_world.players[1].view_y = 3.99;
    player_get_view(game_world, 1, &px, &py, 32, 32);
    // View positions become pixels by multiplying with the tile size and dropping the fraction:
    // 2.5 * 32 is 80, and 3.99 * 32 = 127.68 becomes 127.
    EXPECT_EQ(px, 80);
    EXPECT_EQ(py, 127);
}

// The flash starts at 1 with success, counts up to 4 and then returns to 0, where it stays.
// Success itself remains set, so the end of the flash must not be taken for its loss.
TEST_F(PlayerTest, FlashCountsOnFlagFramesOnly)
{
    player_next_frame(game_world, 0, 1);
    EXPECT_EQ(player_get_flash(game_world, 0), 0);
    player_set_success(game_world, 0);
    player_next_frame(game_world, 0, 0);
    EXPECT_EQ(player_get_flash(game_world, 0), 1);
    const int expected[] = {2, 3, 4, 0, 0};
    for (int e : expected) {
        player_next_frame(game_world, 0, 1);
        EXPECT_EQ(player_get_flash(game_world, 0), e);
    }
    EXPECT_EQ(player_get_success(game_world, 0), 1);
}

// Each picture lasts two frames and three pictures make a walk. The directions have blocks of
// three: down from 0, right from 3, left from 6 and up from 9. Going up at frame 4 is therefore 9
// + 2 = 11.
TEST_F(PlayerTest, WalkingFrames)
{
    game_world.players[0].dir = 3;
    const int down[] = {0, 0, 1, 1, 2, 2, 0};
    for (int f = 0; f < 7; f++)
        EXPECT_EQ(player_frame(game_world, 0, f), down[f]) << f;
    game_world.players[0].dir = 1;
    EXPECT_EQ(player_frame(game_world, 0, 4), 11);
    game_world.players[0].dir = 2;
    EXPECT_EQ(player_frame(game_world, 0, 2), 4);
    game_world.players[0].dir = 4;
    EXPECT_EQ(player_frame(game_world, 0, 5), 8);
    game_world.players[0].dir = 0;
    // Standing still has its own rule: frame 4 gives 1, where walking down gives 2.
    EXPECT_EQ(player_frame(game_world, 0, 4), 1);
}

// Players 0 and 2 share a cell. The lower number would be found first, but it is dead, so the
// lookup has to go on to player 2.
TEST_F(PlayerTest, LookupSkipsDeadRecords)
{
    player_init(game_world, 0, 20, 20, 20, 20);
    player_init(game_world, 2, 20, 20, 20, 20);
    player_dead(game_world, 0);
    EXPECT_EQ(player_get_id(game_world, 20, 20), 2);
    EXPECT_EQ(player_get_id(game_world, 6, 7), 1);
}

// A lookup that finds nobody still returns a usable number, that of the last record, and marks the
// world as failed. A caller can tell the two outcomes apart only by the failure, not by the
// returned number. The message names the cell asked for, then the position and dead flag of player
// 3.
TEST_F(PlayerTest, LookupOfAnEmptyCellFailsTheWorld)
{
    player_init(game_world, 3, 30, 31, 30, 31);
    player_dead(game_world, 3);
    EXPECT_EQ(player_get_id(game_world, 50, 60), PLAYERS_MAX - 1);
    EXPECT_TRUE(world_failed_with(game_world, "^Fatal error\\. Player lost at 50x60\\. playerset at 30x31 dead=1\n$"));
}

} // namespace
