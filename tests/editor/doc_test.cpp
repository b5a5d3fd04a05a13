// The editor's document: every shipped level comes back byte for byte, and
// whatever the editor writes the game's own reader loads as the editor
// showed it (map, values), including files with odd line ends, ragged rows,
// unknown characters and values after the map.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "edit_model.h"
#include "app/game_world.h"
#include "engine/game.h"
#include "engine/level_format/level_file.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/world.h"
#include "level_doc.h"
#include "level_files.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

// A failed read is reported here with its reason, but the test goes on with whatever bytes there
// are.
std::string read_bytes(const std::string &path)
{
    std::string bytes, error;
    EXPECT_TRUE(read_file_bounded(path, DOC_FILE_MAX, &bytes, &error)) << error;
    return bytes;
}

std::vector<std::string> shipped_levels()
{
    std::vector<std::string> out;
    for (const auto &pack : fs::directory_iterator(source_dir() + "/data/levels"))
        for (const auto &f : fs::directory_iterator(pack.path()))
            if (f.path().extension() == ".lev")
                out.push_back(f.path().string());
    // The order in which a directory is iterated is unspecified; sorting makes failures come in
    // the same order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// What the game's reader makes of the text, in VERSUS with one player.
void load_with_game(const std::string &text)
{
    // The process number keeps test programs running at the same time from writing each other's
    // file.
    std::string path = fs::temp_directory_path() / ("editor-doc-" + std::to_string(getpid()) + ".lev");
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    // The mode is set both in the menu's state and in the world before the file is read, so no
    // mode left by an earlier test has a say in the load.
    setMenuGamemodeID(VERSUS);
    game_world.mode_ID = VERSUS;
    game_set_players_num(game_world, 1);
    // The world is global and still holds the previous level. With -1 and a size of 0 a load that
    // sets nothing shows up in the comparison instead of passing on old values.
    game_world.diamonds = -1;
    game_world.level_w = game_world.level_h = 0;
    f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string error;
    EXPECT_TRUE(game_level_read_params(game_world, f, error)) << error;
    fclose(f);
    remove(path.c_str());
}

// The object expected in the game's first layer for a character of the document. Digits and 'i'
// give free floor here because the teleporter and the bomb lie in other layers, which
// expect_game_sees checks separately; 'I' is likewise a bomb over the same ground as 'w'.
int base_code(char c)
{
    switch (c) {
    case ' ': case 'i':
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        return OBJ_FREE;
    case '.': return OBJ_DIRT;
    case '=': return OBJ_WALL;
    case '*': return OBJ_DIAMOND;
    case 'O': return OBJ_BOULDER;
    case 'E': return OBJ_ENTRY;
    case 'X': return OBJ_EXIT;
    case 'B': return OBJ_MONSTER_B;
    case 'F': return OBJ_MONSTER_F;
    case 'M': return OBJ_MONSTER_M;
    case 'm': return OBJ_MONSTER_SMALL_M;
    case 'G': return OBJ_DIAMOND_GENERATOR;
    case 'S': return OBJ_BOULDER_GENERATOR;
    case 'R': return OBJ_MOWER;
    case 'I': case 'w': return OBJ_OUTSIDE;
    // Covers '#' and also characters without a meaning, such as '?', which the game loads as
    // border.
    default: return OBJ_BORDER;
    }
}

// The game's grid holds what the document shows, cell by cell.
void expect_game_sees(const level_doc &doc, const std::string &what)
{
    // The text goes through serialize(), so this tests what would be saved and not just what the
    // document holds in memory.
    load_with_game(doc.serialize());
    // The sizes are ASSERT_ because the loops below index the game's grid by the document's width
    // and height.
    ASSERT_EQ(game_world.level_w, doc.width()) << what;
    ASSERT_EQ(game_world.level_h, doc.height()) << what;
    EXPECT_EQ(game_world.diamonds, doc.header.diamonds) << what;
    EXPECT_EQ(std::string(game_world.leveldesigner), doc.header.designer) << what;
    for (int y = 0; y < doc.height(); y++) {
        for (int x = 0; x < doc.width(); x++) {
            char c = doc.at(x, y);
            bool ring = x == 0 || y == 0 || x == doc.width() - 1 || y == doc.height() - 1;
            // On the outer ring the game keeps only an exit or one of the two generators; an 'E'
            // or a space there is expected as border, while 'X' stays an exit.
            int want = ring && c != 'X' && c != 'G' && c != 'S' ? OBJ_BORDER : base_code(c);
            ASSERT_EQ(game_world.map[x][y], want) << what << " cell (" << x << "," << y << ") '" << c << "'";
            if (ring)
                continue;
            // The teleporter's digit is kept as its state in the second layer, so '7' has to
            // arrive as the number 7.
            bool teleporter = c >= '0' && c <= '9';
            ASSERT_EQ(game_world.map_layer2[x][y] == OBJ_TELEPORTER, teleporter) << what << " (" << x << "," << y << ")";
            if (teleporter) {
                ASSERT_EQ(game_world.map_state_layer2[x][y], c - '0');
            }
            // Compared in both directions: a bomb has to be where the document has 'i' or 'I', and
            // nowhere else inside the ring.
            ASSERT_EQ(game_world.map_layer3[x][y] == OBJ_BOMB, c == 'i' || c == 'I') << what << " (" << x << "," << y << ")";
        }
    }
}

const std::string small_level = "leveldesigner=Ann Example\n"
                                "diamonds 3\n"
                                "level 2\n"
                                "##########\n"
                                "#E..*...E#\n"
                                "#..O..X..#\n"
                                "#E..*...E#\n"
                                "##########\n";

} // namespace

TEST(EditorDoc, EveryShippedLevelComesBackByteForByte)
{
    std::vector<std::string> levels = shipped_levels();
    // Without a lower bound an empty or misplaced levels folder would let the loop pass with
    // nothing tested.
    ASSERT_GE(levels.size(), 20u);
    for (const std::string &path : levels) {
        std::string bytes = read_bytes(path);
        level_doc doc = level_doc::parse(bytes);
        EXPECT_EQ(doc.serialize(), bytes) << path;
        // An edit taken back, and a value changed and changed back, leave
        // the same bytes too.
        edit_model m(doc);
        // Three kinds of change follow, to cells, to a value and to the size, so that undo has to
        // restore each of them down to the original bytes.
        m.rect(1, 1, m.width() - 2, m.height() - 2, 'O', true);
        doc_header h = m.doc().header;
        h.diamonds++;
        ASSERT_TRUE(m.set_header(h));
        m.resize(m.width() + 3, m.height() + 1);
        while (m.undo()) {
        }
        EXPECT_EQ(m.doc().serialize(), bytes) << path;
        // Nothing was marked as saved in between, so the state as loaded is the clean one.
        EXPECT_FALSE(m.dirty());
    }
}

TEST(EditorDoc, TheGameLoadsEveryShippedLevelAsTheEditorShowsIt)
{
    for (const std::string &path : shipped_levels())
        expect_game_sees(level_doc::parse(read_bytes(path)), path);
}

// Files the game reads in its own way; the editor must show what the game
// loads, and after an edit the game must still load what the editor shows.
TEST(EditorDoc, OddFilesReadAsTheGameReadsThemAndStaySoAfterEdits)
{
    struct odd_file {
        const char *what;
        std::string text;
    };
    // Each text is compared between the two readers, not with a fixed result. In the last case 999
    // characters stand before "diamonds 9", so those words begin just where one read of the game's
    // reader ends; they must not replace the target of 2.
    const odd_file files[] = {
        {"line ends CR LF", "leveldesigner=Ann\r\ndiamonds 2\r\nlevel 1\r\n#######\r\n#E.*.E#\r\n#E.X.E#\r\n#######\r\n"},
        {"ragged rows and a missing last line end",
         "diamonds 2\nlevel 1\n#########\n#E.*.E#\n#E.X.E###xx\n#########"},
        {"unknown characters become border", "diamonds 1\nlevel 1\n#######\n#E?*E&#\n#E.X.E#\n#######\n"},
        {"values after the map, an unknown line, indented rows",
         "level 7\n   #######\n#E.*.E#   \n#E.X.E#\n#######\n\nnonsense here\ndiamonds 5\nleveldesigner==Bo\n"},
        {"every element", "diamonds 9\nlevel 1\n############\n#E EXB FMm #\n#GS R0123 .#\n#456789iIw=#\n#E*O.....E.#\n############\n"},
        {"two maps, the last one counts", "diamonds 1\nlevel 1\n#######\n#EEEEX#\n#######\n\nlevel 2\n########\n#EEEEX.#\n########\n"},
        {"no designer line", "diamonds 4\nlevel 1\n#######\n#E.*.E#\n#E.X.E#\n#######\n"},
        {"a value line longer than one read is one line, its end no value",
         "diamonds 2\n" + std::string(999, 'q') + "diamonds 9\nlevel 1\n#######\n#E.*.E#\n#E.X.E#\n#######\n"},
    };
    for (const odd_file &f : files) {
        level_doc doc = level_doc::parse(f.text);
        // Unedited text has to come back as it was, odd line ends and unknown lines included,
        // before the edits below are tried.
        EXPECT_EQ(doc.serialize(), f.text) << f.what;
        expect_game_sees(doc, std::string(f.what) + ", as read");

        // Empty floor painted on the ends of the first row (the reader trims
        // spaces there), a cell inside changed, every value changed.
        edit_model m(doc);
        m.line(0, 0, m.width() - 1, 0, ' ');
        // Walks the cells row by row, i % width being x and i / width being y: with a width of 7,
        // i = 9 is (2,1). It stops after the first dirt cell, so one cell changes and the rest has
        // to survive.
        for (int i = 0; i < m.width() * m.height(); i++) {
            if (m.at(i % m.width(), i / m.width()) == '.') {
                m.line(i % m.width(), i / m.width(), i % m.width(), i / m.width(), '=');
                break;
            }
        }
        // Starts from the present header, so fields not set here keep their values when the whole
        // header is compared after reading the saved text back.
        doc_header h = m.doc().header;
        h.designer = "New Name";
        h.diamonds = 7;
        h.has_diamonds = true;
        h.level = 3;
        ASSERT_TRUE(m.set_header(h)) << f.what;
        // Reading the written text again shows that the new values are found where the reader
        // looks for them, also in files that had them after the map or had no designer line.
        level_doc saved = level_doc::parse(m.doc().serialize());
        EXPECT_EQ(saved.header, h) << f.what;
        // Catches a first row that lost its painted spaces when it was read back and so made the
        // map narrower.
        ASSERT_EQ(saved.width(), m.width()) << f.what;
        expect_game_sees(m.doc(), std::string(f.what) + ", edited");
        // A second round changes nothing.
        EXPECT_EQ(saved.serialize(), m.doc().serialize()) << f.what;
    }
}

TEST(EditorDoc, AnEditChangesOnlyItsOwnLines)
{
    std::string text = "# made by hand\r\nleveldesigner=Ann\r\ndiamonds 3\r\nlevel 1\r\n#######\r\n#E.*.E#\r\n#E.X.E#\r\n#######\r\n\r\nnote=kept\r\n";
    edit_model m(level_doc::parse(text));
    // Cell (2,1) is the dot after the E, so "#E.*.E#" becomes "#EO*.E#" and every other byte
    // stays, the comment line and the CR LF ends among them.
    m.line(2, 1, 2, 1, 'O');
    EXPECT_EQ(m.doc().serialize(),
              "# made by hand\r\nleveldesigner=Ann\r\ndiamonds 3\r\nlevel 1\r\n#######\r\n#EO*.E#\r\n#E.X.E#\r\n#######\r\n\r\nnote=kept\r\n");
    // One column wider: the old border at x = 6 turns into dirt and the new one stands at x = 7.
    // The added cells go before the line end, and the lines after the map remain.
    m.resize(8, 4);
    std::string grown = m.doc().serialize();
    EXPECT_NE(grown.find("\r\n########\r\n#EO*.E.#\r\n#E.X.E.#\r\n########\r\n\r\nnote=kept\r\n"), std::string::npos) << grown;
}

TEST(EditorDoc, ANewLevelIsAPlainFileTheGameReads)
{
    level_doc doc = level_doc::blank(12, 6, 4);
    // The three value lines take 19, 11 and 8 characters, 38 together, so 45 reaches seven cells
    // into the top border.
    EXPECT_EQ(doc.serialize().substr(0, 45), "leveldesigner=none\ndiamonds 0\nlevel 4\n#######");
    edit_model m(doc);
    m.line(1, 1, 4, 1, 'E');
    m.line(6, 3, 6, 3, 'X');
    expect_game_sees(m.doc(), "new level");
}

TEST(EditorDoc, AFileWithoutAMapShowsNoneAndGetsOneWhenResized)
{
    level_doc doc = level_doc::parse("diamonds 2\nleveldesigner=Cy\n");
    // A file without map rows is a valid document of width 0, not an error; had_map() tells it
    // from one that came with a map.
    EXPECT_EQ(doc.width(), 0);
    EXPECT_FALSE(doc.had_map());
    edit_model m(doc);
    // Growing from nothing has to make a complete map with its border, since the game's reader is
    // given the result.
    ASSERT_TRUE(m.resize(8, 5));
    m.line(1, 1, 4, 1, 'E');
    m.line(6, 3, 6, 3, 'X');
    expect_game_sees(m.doc(), "map added");
}

TEST(EditorDoc, ReadsSplitLikeTheGamesReader)
{
    // A 1200 character row after the first: the game reads 999 of them as
    // one row and the rest as the next.
    std::string text = "diamonds 1\nlevel 1\n########\n#EEEEX.#\n#" + std::string(1199, '.') + "\n########\n";
    level_doc doc = level_doc::parse(text);
    // The long row counts as two, of 999 and 201 characters, which with the three short ones makes
    // five.
    EXPECT_EQ(doc.height(), 5);
    EXPECT_EQ(doc.serialize(), text);
    expect_game_sees(doc, "split read");
    edit_model m(doc);
    // An edit may make the document write its rows anew; what it writes must still be split by the
    // game into the rows the editor shows.
    m.line(6, 1, 6, 1, '*');
    expect_game_sees(m.doc(), "split read, edited");
}
