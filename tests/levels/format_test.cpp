// The level format's own parts beside the reader: a character put into a
// cell gives what the reader gives, a written level reads back into the
// same world, files are cut into reads as the reader cuts them, and the
// characters of drawn maps stay apart from the file's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/level_format/level_chars.h"
#include "engine/level_format/level_file.h"
#include "engine/level_format/level_text.h"
#include "engine/objects.h"
#include "engine/world_hash.h"
#include "levels/levels_support.h"
#include "support/seed.h"

namespace {

class LevelFormat : public testing::Test {
protected:
    void SetUp() override
    {
        levels_setup(COOP, 1);
        test_seed(5);
    }
};

struct cell_layers {
    int base, state, layer2, state2, layer3, state3, amount, holder;
    bool operator==(const cell_layers &o) const
    {
        return base == o.base && state == o.state && layer2 == o.layer2 && state2 == o.state2 && layer3 == o.layer3 &&
               state3 == o.state3 && amount == o.amount && holder == o.holder;
    }
};

cell_layers layers_at(int x, int y)
{
    const world &w = game_world;
    return {w.map[x][y],        w.map_state[x][y],        w.map_layer2[x][y],          w.map_state_layer2[x][y],
            w.map_layer3[x][y], w.map_state_layer3[x][y], w.map_generate_amount[x][y], w.map_object_hold_by_player[x][y]};
}

std::string show(const cell_layers &c)
{
    return std::to_string(c.base) + "/" + std::to_string(c.state) + " l2 " + std::to_string(c.layer2) + "/" +
           std::to_string(c.state2) + " l3 " + std::to_string(c.layer3) + "/" + std::to_string(c.state3) +
           " stock " + std::to_string(c.amount) + " holder " + std::to_string(c.holder);
}

// The scenarios, the renderer and the editor's trial put characters into
// cells one by one; each must give the cell the reader gives it.
TEST_F(LevelFormat, PutGivesTheCellTheReaderGives)
{
    std::string chars;
    for (const level_char &e : level_chars)
        chars += e.c;
    chars += "x~\x80";  // unknown ones stay border
    for (char c : chars) {
        SCOPED_TRACE("character code " + std::to_string((unsigned char)c));
        read_level_text(map_with_cell(std::string(1, c)));
        const cell_layers read = layers_at(2, 2);
        world_clear(game_world);
        level_char_put(game_world, 2, 2, c, read.state);
        const cell_layers put = layers_at(2, 2);
        EXPECT_TRUE(put == read) << "put " << show(put) << ", read " << show(read);
        EXPECT_EQ(level_char_known(c), level_char_of(c) ? c : '#');
    }
}

// A file as the format's text reader takes it, written out again, loads
// into the same world, checksum for checksum, and reads as the same text.
TEST_F(LevelFormat, WrittenLevelLoadsIntoTheSameWorld)
{
    const std::string head = "leveldesigner=  Ann=B\ndiamonds 17\nlevel 3\n";
    std::string grid_rest;  // the rows under a first row, to a full grid
    for (int y = 1; y < GRID_SIZE; y++)
        grid_rest += "#*\n";
    const std::vector<std::string> files = {
        // Every character inside the ring.
        head + "#############\n#EEEEX .=*OB#\n#FMmGSRiIw01#\n#23456789*.*#\n#############\n",
        // On the ring: exits and generators stay, the rest turns border but
        // keeps its state (a diamond draws its colour, a monster its
        // heading, a mower its holder), teleporters and bombs stay below.
        head + "#X*G#S#4#i#I#\n*EEEE..zq\x80..B\n#.*.*.*.*.*.X\nR#9#m#F#M####\n",
        // Short rows end outside, long rows are cut, blanks at the ends are
        // trimmed, a row longer than one read goes on in the next row.
        head + "##########\n#EEEE  X.#\n#..*\n   #. ..*.#   \n#........#tail\n#" + std::string(1200, '*') +
            "\n##########\n",
        // CRLF lines, values after the map, a second map replacing the
        // first, no designer, a long parameter line that is one line.
        "level 1\r\n#######\r\n#EEEEX#\r\n\r\ndiamonds 4\r\n" + std::string(999, 'q') + "diamonds 9\r\n" +
            "level 2\r\n########\r\n#EEEE*X#\r\n#*.*.*.#\r\n########\r\n",
        // Replaced maps that drew diamond colours (the standing map's
        // colours go on from their draws), one cut short by a zero byte,
        // one a full grid of rows.
        head + "#######\n#EE*EEX#\n" + std::string("#*.\0*.*#\n", 9) + "#######\n\nlevel 4\n" +
            "#EEEEX" + std::string(506, '*') + "\n" + grid_rest + "\nlevel 5\n######\n#EEEEX*\n#**.\n",
    };
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        test_seed(9);
        game_world.diamonds = -1;
        read_level_text(file);
        const uint64_t first = world_checksum(game_world);
        const int diamonds = game_world.diamonds;
        const std::string written = level_text_write(level_text_read(file));

        test_seed(9);
        game_world.diamonds = -1;
        read_level_text(written);
        EXPECT_EQ(world_checksum(game_world), first) << written;
        EXPECT_EQ(game_world.diamonds, diamonds);
        EXPECT_EQ(level_text_write(level_text_read(written)), written);
    }
}

TEST_F(LevelFormat, WriterLinesAndRowEnds)
{
    level_text t;
    t.designer = "Bo";
    t.level = 2;
    t.w = 4;
    t.h = 2;
    t.cells = {' ', '.', '.', ' ', '#', 'E', ' ', 'X'};
    EXPECT_EQ(level_text_write(t, "\r\n"), "leveldesigner=Bo\r\nlevel 2\r\n#..#\r\n#E X\r\n");
    t.has_diamonds = true;
    t.diamonds = 0;
    EXPECT_EQ(level_text_write(t), "leveldesigner=Bo\ndiamonds 0\nlevel 2\n#..#\n#E X\n");
}

TEST_F(LevelFormat, FilesAreCutIntoTheReadersReads)
{
    struct cut_case {
        std::string bytes;
        std::vector<size_t> sizes;
    };
    const cut_case cases[] = {
        {"", {}},
        {"ab\ncd", {3, 2}},
        {"\n\n", {1, 1}},
        {std::string(999, 'a') + "\n", {999, 1}},
        {std::string(998, 'a') + "\n", {999}},
        {std::string(2500, 'a'), {999, 999, 502}},
    };
    for (const cut_case &c : cases) {
        SCOPED_TRACE(c.bytes.size());
        std::vector<size_t> sizes;
        std::string joined;
        for (const std::string &r : level_text_reads(c.bytes)) {
            sizes.push_back(r.size());
            joined += r;
        }
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(joined, c.bytes);
    }
    const std::pair<std::string, std::string> trims[] = {
        {"  #..#  \r\n", "#..#"},
        {std::string("#.\0.#\n", 6), "#."},
        {"\t\n", ""},
    };
    for (const auto &t : trims)
        EXPECT_EQ(level_text_trimmed(t.first), t.second);
}

TEST_F(LevelFormat, DrawnCharactersStayApartFromTheFiles)
{
    for (const level_drawn_code &d : level_drawn_codes) {
        SCOPED_TRACE(d.c);
        EXPECT_EQ(level_char_of(d.c), nullptr);
        EXPECT_EQ(level_drawn_code_of(d.c), d.code);
        EXPECT_EQ(level_drawn_char_of(d.code), d.c);
    }
    EXPECT_EQ(level_drawn_code_of('*'), -1);
    EXPECT_EQ(level_drawn_char_of(OBJ_DIAMOND), 0);
    for (const level_char &e : level_chars)
        EXPECT_EQ(level_char_index(e.c), (int)(&e - level_chars));
}

// A file that opened but cannot be read is named once, by the name its
// opener gave, else as "level file".
TEST_F(LevelFormat, AReadErrorNamesTheFileOnce)
{
    const char *const names[] = {"data/levels/p/level1.lev", nullptr};
    for (const char *name : names) {
        FILE *f = fopen(".", "rb");  // a folder: every read fails
        ASSERT_NE(f, nullptr);
        std::string error, warnings;
        EXPECT_TRUE(game_level_read_params(game_world, f, error, &warnings, name));
        fclose(f);
        EXPECT_EQ(warnings, std::string(name != nullptr ? name : "level file") + ": Is a directory\n");
    }
}

// The names the game loads, and only those, give their number back.
TEST_F(LevelFormat, LevelFileNames)
{
    const std::pair<const char *, int> names[] = {
        {"level1.lev", 1},  {"level12.lev", 12}, {"level999999999.lev", 999999999},
        {"level01.lev", 0}, {"level0.lev", 0},   {"level.lev", 0},
        {"level1.lev~", 0}, {"level1a.lev", 0},  {"level1000000000.lev", 0},
        {"Level1.lev", 0},  {"level-1.lev", 0},  {"level+1.lev", 0},
    };
    for (const auto &n : names)
        EXPECT_EQ(level_file_number(n.first), n.second) << n.first;
    EXPECT_EQ(level_file_path("deep mines", 7), "levels/deep mines/level7.lev");
    EXPECT_EQ(level_file_number(level_file_name(4321)), 4321);
    EXPECT_EQ(level_file_path("p", 4294967295u), "levels/p/level4294967295.lev");
}

} // namespace
