// The drawing tools, the selection and clipboard, resizes, header bounds and
// undo/redo with the saved mark, on small ASCII maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_model.h"
#include "level_doc.h"

namespace {

// A document from ASCII rows (no values besides the map).
edit_model model_of(const std::vector<std::string> &rows)
{
    // The values come first so that the text is a usual level file; the rows then go through the
    // same parser as a real one.
    std::string text = "diamonds 1\nlevel 1\n";
    for (const std::string &r : rows)
        text += r + "\n";
    return edit_model(level_doc::parse(text));
}

// Reads the map back through at(), so the tests compare what a user would see and not how the
// model stores it.
std::vector<std::string> rows_of(const edit_model &m)
{
    std::vector<std::string> rows;
    for (int y = 0; y < m.height(); y++) {
        std::string r;
        for (int x = 0; x < m.width(); x++)
            r += m.at(x, y);
        rows.push_back(r);
    }
    return rows;
}

const std::vector<std::string> empty6x5 = {"......", "......", "......", "......", "......"};

} // namespace

TEST(EditorTools, EachToolPaintsItsCells)
{
    // The tools are given as plain function pointers, which works because none of the lambdas
    // captures anything.
    struct tool_case {
        const char *what;
        void (*apply)(edit_model &);
        std::vector<std::string> want;
    };
    const tool_case cases[] = {
        {"a pencil drag paints a line without gaps between the points",
         [](edit_model &m) {
             // Six columns over three rows give two cells in each row: x 0 and 1, then 2 and 3,
             // then 4 and 5.
             m.stroke_begin(0, 0, 'O');
             m.stroke_to(5, 2);
             // Goes on from the last point, (5,2), and not from where the stroke began, so only
             // column 5 is added below it.
             m.stroke_to(5, 4);
             m.stroke_end();
         },
         {"OO....", "..OO..", "....OO", ".....O", ".....O"}},
        {"a line", [](edit_model &m) { m.line(0, 4, 4, 0, '='); }, {"....=.", "...=..", "..=...", ".=....", "=....."}},
        {"a rectangle outline", [](edit_model &m) { m.rect(4, 3, 1, 0, '#', false); }, {".####.", ".#..#.", ".#..#.", ".####.", "......"}},
        {"a filled rectangle", [](edit_model &m) { m.rect(1, 1, 3, 2, '*', true); }, {"......", ".***..", ".***..", "......", "......"}},
        {"a rectangle partly off the map", [](edit_model &m) { m.rect(4, 3, 9, 9, 'E', true); }, {"......", "......", "......", "....EE", "....EE"}},
        {"flood fill stays inside equal cells",
         [](edit_model &m) {
             // The outline leaves a 2 by 2 room at (1,1) to (2,2); the dirt outside is equal to
             // the dirt inside but is cut off by the walls.
             m.rect(0, 0, 3, 3, '=', false);
             m.flood(1, 1, ' ');
         },
         {"====..", "=  =..", "=  =..", "====..", "......"}},
        {"flood fill started at the bottom of a region fills it upwards",
         [](edit_model &m) {
             // The box now reaches the last row, so its room is x 1 to 2 and y 1 to 3. Starting at
             // y = 3, the fill has to climb two rows to be complete.
             m.rect(0, 0, 3, 4, '=', false);
             m.line(4, 0, 4, 3, '#');
             m.flood(2, 3, 'd');
         },
         {"====#.", "=dd=#.", "=dd=#.", "=dd=#.", "====.."}},
        {"flood fill from outside the walls",
         [](edit_model &m) {
             // The start lies outside this time: the fill runs down the two right columns and
             // along the last row, and the room keeps its dirt.
             m.rect(0, 0, 3, 3, '=', false);
             m.flood(5, 0, 'w');
         },
         {"====ww", "=..=ww", "=..=ww", "====ww", "wwwwww"}},
        {"copy and paste, clipped at the edge",
         [](edit_model &m) {
             // The copied 2 by 2 block holds X on its diagonal. Pasted at (4,3) it just fits; at
             // (5,0) only its left column is on the map, so a single X appears and the other is
             // dropped.
             m.line(0, 0, 1, 1, 'X');
             m.select(0, 0, 1, 1);
             m.copy();
             m.paste(4, 3);
             m.paste(5, 0);
         },
         {"X....X", ".X....", "......", "....X.", ".....X"}},
        {"cut leaves the fill behind",
         [](edit_model &m) {
             m.rect(0, 0, 2, 1, 'O', true);
             m.select(1, 0, 2, 1);
             // The cut cells are replaced by the character given, here empty floor, and stay on
             // the clipboard for the paste.
             m.cut(' ');
             m.paste(3, 3);
         },
         {"O  ...", "O  ...", "......", "...OO.", "...OO."}},
        {"moving a selection over its own old place",
         [](edit_model &m) {
             m.line(0, 0, 2, 0, 'M');
             m.line(0, 1, 2, 1, 'm');
             m.select(0, 0, 2, 1);
             // The two numbers are an offset, not a target. Old and new place overlap in row 1, so
             // the cells have to be lifted before the old place is filled, or part of the 'm' row
             // would be lost.
             m.move_selection(1, 1, ' ');
         },
         {"   ...", " MMM..", ".mmm..", "......", "......"}},
    };
    for (const tool_case &c : cases) {
        edit_model m = model_of(empty6x5);
        c.apply(m);
        EXPECT_EQ(rows_of(m), c.want) << c.what;
        // The whole thing is taken back step by step.
        while (m.undo()) {
        }
        // Setup steps inside a case, such as drawing walls first, are undone too, so this always
        // ends at the empty map.
        EXPECT_EQ(rows_of(m), empty6x5) << c.what;
        EXPECT_FALSE(m.dirty()) << c.what;
        // Redo has to lead to the same picture as the tool did, clipped pastes and overlapping
        // moves included.
        while (m.redo()) {
        }
        EXPECT_EQ(rows_of(m), c.want) << c.what << ", redone";
    }
}

TEST(EditorTools, ASelectionMovesWithItsCellsAndStaysOnTheMap)
{
    edit_model m = model_of(empty6x5);
    m.line(0, 0, 1, 0, 'B');
    m.select(0, 0, 1, 0);
    // Moving by (4,4) takes x 0 to 1 onto x 4 to 5, the last two columns, and y 0 onto the last
    // row.
    ASSERT_TRUE(m.move_selection(4, 4, '.'));
    EXPECT_EQ(m.selection().x0, 4);
    EXPECT_EQ(m.selection().x1, 5);
    EXPECT_EQ(m.selection().y0, 4);
    EXPECT_EQ(m.at(4, 4), 'B');
    // Moved half off the map: what is left outside is gone, the selection
    // keeps the part on the map.
    ASSERT_TRUE(m.move_selection(1, 0, '.'));
    // One step further the right cell would be at x = 6, off the map of width 6. Only x = 5 is
    // left, and the cell at x = 4 is filled with dirt.
    EXPECT_EQ(m.selection().w(), 1);
    EXPECT_EQ(rows_of(m)[4], ".....B");
    // Moving does not go through the clipboard, so it is still empty here and a paste is refused.
    EXPECT_FALSE(m.paste(0, 0)) << "nothing was copied";
}

TEST(EditorTools, UndoAndRedoRunAcrossToolsResizesAndValues)
{
    edit_model m = model_of({"#######", "#E...E#", "#E.X.E#", "#######"});
    // The state before the first change is entry 0, so the lists hold one entry more than there
    // are steps.
    std::vector<std::vector<std::string>> maps{rows_of(m)};
    std::vector<doc_header> headers{m.doc().header};
    auto snap = [&]() {
        maps.push_back(rows_of(m));
        headers.push_back(m.doc().header);
    };
    // The stroke passes over three cells but is a single step, from stroke_begin to stroke_end;
    // the count of 6 below relies on it.
    m.stroke_begin(2, 1, '*');
    m.stroke_to(4, 1);
    m.stroke_end();
    snap();
    ASSERT_TRUE(m.resize(10, 6));
    snap();
    m.flood(5, 3, ' ');
    snap();
    doc_header h = m.doc().header;
    h.diamonds = 3;
    h.designer = "Dee";
    ASSERT_TRUE(m.set_header(h));
    snap();
    // Shrinking throws cells away, so undoing it has to bring them back from the history and not
    // merely restore the size.
    ASSERT_TRUE(m.resize(5, 3));
    snap();
    m.rect(0, 0, 4, 2, 'E', false);
    snap();
    ASSERT_EQ(m.undo_steps(), 6);

    // The last entry is the state the model is in already, so the first undo leads to the one
    // before it: of seven states it starts at index 5.
    for (int i = (int)maps.size() - 2; i >= 0; i--) {
        ASSERT_TRUE(m.undo());
        EXPECT_EQ(rows_of(m), maps[(size_t)i]) << "after undo back to state " << i;
        EXPECT_EQ(m.doc().header, headers[(size_t)i]) << "state " << i;
    }
    EXPECT_FALSE(m.undo());
    for (size_t i = 1; i < maps.size(); i++) {
        ASSERT_TRUE(m.redo());
        EXPECT_EQ(rows_of(m), maps[i]) << "after redo to state " << i;
        EXPECT_EQ(m.doc().header, headers[i]);
    }
    EXPECT_FALSE(m.redo());
    // A new change after undoing drops what could be redone.
    m.undo();
    m.undo();
    m.line(0, 0, 0, 0, 'w');
    EXPECT_EQ(m.redo_steps(), 0);
    EXPECT_FALSE(m.redo());
}

TEST(EditorTools, ResizeKeepsWhatIsInsideAndMovesTheBorderRing)
{
    edit_model m = model_of({"######", "#E.*X#", "#O..E#", "######"});
    ASSERT_TRUE(m.resize(8, 5));
    // The old border cells that now lie inside, at x = 5 and y = 3, have become dirt; the new ring
    // is at x = 7 and y = 4.
    EXPECT_EQ(rows_of(m), (std::vector<std::string>{"########", "#E.*X..#", "#O..E..#", "#......#", "########"}));
    // Shrinking: the new edge becomes border, an exit on it stays.
    ASSERT_TRUE(m.resize(5, 3));
    // Column 4 is the new edge. The X there stays, while the E below it lies on the new bottom row
    // and is overwritten by border.
    EXPECT_EQ(rows_of(m), (std::vector<std::string>{"#####", "#E.*X", "#####"}));
    EXPECT_FALSE(m.resize(2, 10));
    EXPECT_FALSE(m.resize(513, 10));
    EXPECT_FALSE(m.resize(10, 513));
    ASSERT_TRUE(m.resize(512, 512));
    EXPECT_EQ(m.width(), 512);
    EXPECT_EQ(m.at(511, 511), '#');
    // (510,510) is the cell just inside the ring at the largest size, so the added room is dirt up
    // to the border.
    EXPECT_EQ(m.at(510, 510), '.');
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(rows_of(m), (std::vector<std::string>{"#####", "#E.*X", "#####"}));
}

TEST(EditorTools, HeaderValuesStayWithinTheirBounds)
{
    struct header_case {
        const char *designer;
        int diamonds;
        int level;
        bool ok;
    };
    // The two alphabet names are 32 and 33 characters long, one at the limit and one beyond it.
    // Spaces are allowed inside a name but not at its ends.
    const header_case cases[] = {
        {"Mira Holt", 6, 1, true},
        {"", 0, 1, true},
        {"A-B_C. D'E!?", DOC_DIAMONDS_MAX, DOC_LEVEL_MAX, true},
        {"Mira", -1, 1, false},
        {"Mira", DOC_DIAMONDS_MAX + 1, 1, false},
        {"Mira", 5, 0, false},
        {"Mira", 5, DOC_LEVEL_MAX + 1, false},
        {"Ünal", 5, 1, false},
        {"tab\there", 5, 1, false},
        {"name=with=signs", 5, 1, false},
        {" leading", 5, 1, false},
        {"trailing ", 5, 1, false},
        {"abcdefghijklmnopqrstuvwxyzABCDEF", 5, 1, true},
        {"abcdefghijklmnopqrstuvwxyzABCDEFG", 5, 1, false},
    };
    for (const header_case &c : cases) {
        edit_model m = model_of(empty6x5);
        doc_header before = m.doc().header;
        doc_header h = before;
        h.designer = c.designer;
        h.diamonds = c.diamonds;
        h.level = c.level;
        EXPECT_EQ(m.set_header(h), c.ok) << c.designer << " " << c.diamonds << " " << c.level;
        // A refused header is refused whole: one bad value keeps the others from being taken too,
        // and no undo step is made.
        EXPECT_EQ(m.doc().header, c.ok ? h : before) << c.designer;
        EXPECT_EQ(m.undo_steps(), c.ok ? 1 : 0) << c.designer;
    }
}

TEST(EditorTools, TheSavedMarkFollowsTheHistory)
{
    edit_model m = model_of(empty6x5);
    EXPECT_FALSE(m.dirty());
    m.line(0, 0, 0, 0, 'O');
    EXPECT_TRUE(m.dirty());
    m.mark_saved();
    EXPECT_FALSE(m.dirty());
    m.line(1, 0, 1, 0, 'O');
    EXPECT_TRUE(m.dirty());
    m.undo();
    EXPECT_FALSE(m.dirty()) << "back where it was saved";
    m.undo();
    // One step before the save differs from the saved file as much as one after it does.
    EXPECT_TRUE(m.dirty());
    // Painting a cell with what it holds is no change and no step.
    m.line(2, 2, 2, 2, '.');
    // Both earlier steps were undone, so a painted cell that counted as a change would show here
    // as 1.
    EXPECT_EQ(m.undo_steps(), 0);
    // A new change from before the save: the saved state can no longer be
    // reached by undo or redo.
    m.line(3, 3, 3, 3, 'X');
    // The saved state had an O at (0,0) and was waiting in the redo list, which the X has just
    // emptied. Undoing the X returns to the first map, which is not what was saved.
    m.undo();
    EXPECT_TRUE(m.dirty());
}

TEST(EditorTools, TheHistoryHoldsMoreThanTwoHundredSteps)
{
    edit_model m = model_of({std::string(40, '.'), std::string(40, '.'), std::string(40, '.'), std::string(40, '.'),
                             std::string(40, '.'), std::string(40, '.'), std::string(40, '.')});
    std::vector<std::string> start = rows_of(m);
    // Every edit must be a real change or it would add no step. The 250 numbers stay below the 280
    // cells, so no cell is painted twice, and the width alternates between 41 and 40.
    for (int i = 0; i < 250; i++) {
        if (i % 50 == 49)
            ASSERT_TRUE(m.resize(41 - (i / 50) % 2, 7));
        else
            m.line(i % 40, (i / 40) % 7, i % 40, (i / 40) % 7, i % 2 ? '*' : 'O');
    }
    EXPECT_EQ(m.undo_steps(), 250);
    for (int i = 0; i < 250; i++)
        ASSERT_TRUE(m.undo()) << i;
    EXPECT_EQ(rows_of(m), start);
    // Far beyond the limit the oldest steps go.
    for (int i = 0; i < EDIT_HISTORY_MAX + 20; i++)
        m.line(i % 40, 0, i % 40, 0, (i / 40) % 2 ? '*' : 'O');
    // Twenty more changes were made than fit. Each pass over the 40 cells uses the other
    // character, so none of them is a painting without effect.
    EXPECT_EQ(m.undo_steps(), EDIT_HISTORY_MAX);
    EXPECT_TRUE(m.dirty());
}

TEST(EditorTools, ChangedCellsAreReportedForRedrawing)
{
    edit_model m = model_of(empty6x5);
    bool all = false;
    // Taking the changes also clears them, so this first call is needed for the next one to report
    // the line alone.
    m.take_changed(&all);
    EXPECT_TRUE(all) << "a new model is drawn whole";
    m.line(0, 0, 2, 0, 'O');
    std::vector<int> changed = m.take_changed(&all);
    EXPECT_FALSE(all);
    // Cells are given as single numbers; in the first row the number is x itself.
    EXPECT_EQ(changed, (std::vector<int>{0, 1, 2}));
    m.undo();
    changed = m.take_changed(&all);
    // Undo changes the same three cells on the screen, so it has to report them like a drawing
    // tool.
    EXPECT_EQ(changed.size(), 3u);
    m.resize(7, 5);
    m.take_changed(&all);
    // After a resize the cell numbers of the old width no longer fit, so the whole map is to be
    // drawn.
    EXPECT_TRUE(all);
}
