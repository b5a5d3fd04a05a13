// Drawing the editor's window: bars, palette, side panel, chooser and
// questions around the map view.
#include <SDL.h>

#include <algorithm>

#include "editor_app.h"
#include "engine/level_format/level_chars.h"
#include "platform/sdl_video.h"

namespace {

// Indexed by edit_tool, so the order must follow that enum; the top bar and the palette's tool
// list both read it.
const char *const tool_names[TOOLS_NUM] = {"PENCIL", "LINE", "RECT", "FILLED", "FILL", "SELECT"};
// Indexed by play_mode_, which F6 steps modulo 5; a new mode needs both the name here and that
// number changed.
const char *const mode_names[5] = {"VERSUS", "COOP", "SPEEDRUN", "RACE", "BOMBERDASH"};
const char *const field_names[FIELDS_NUM] = {"DESIGNER", "DIAMONDS", "LEVEL", "WIDTH", "HEIGHT"};

// Small-font lines of at most n characters, broken at spaces.
std::vector<std::string> wrap(const std::string &text, size_t n)
{
    // Text that fits, the empty string included, comes back as a single line, so every finding and
    // warning takes up at least one row.
    std::vector<std::string> out;
    std::string rest = text;
    while (rest.size() > n) {
        // The search starts at index n itself, so a word ending exactly there still fits. With n =
        // 10, "ROW 12 IS OPEN" finds the space at 9 and gives "ROW 12 IS" and "OPEN".
        size_t cut = rest.rfind(' ', n);
        // No space to break at, or only a leading one: the line is cut hard at n characters, which
        // also makes sure that each round shortens the rest.
        if (cut == std::string::npos || cut == 0)
            cut = n;
        out.push_back(rest.substr(0, cut));
        rest = rest.substr(cut == n ? n : cut + 1);
    }
    out.push_back(rest);
    return out;
}

const int ROW_H = 20;
// 8 pixels per small character, with 6 pixels kept free on each side: (340 - 12) / 8 = 41
// characters.
const int PANEL_CHARS = (PANEL_W - 12) / 8;

// Where a question's box and buttons lie. draw_question and panel_click both get it from
// question_box, so a click hits what was drawn.
struct question_layout {
    int x, y, w, h;
    int button_y;
    std::vector<int> button_x;
};

// Centres the box in the window and the row of buttons in the box. A question of 30 characters in
// a window 1000 wide gives w = 30 * 16 + 40 = 520 and x = 240; two answers take 2 * 120 + 16 =
// 256, so the buttons start at 240 + 132 = 372 and at 508.
question_layout question_box(int sw, int sh, const std::string &q, size_t answers)
{
    question_layout l;
    l.w = std::max(420, (int)q.size() * 16 + 40);
    // Comes after the minimum of 420, so in a narrow window the window's width wins.
    l.w = std::min(l.w, sw - 20);
    l.h = 110;
    l.x = (sw - l.w) / 2;
    l.y = (sh - l.h) / 2;
    l.button_y = l.y + 64;
    int bw = 120, total = (int)answers * bw + ((int)answers - 1) * 16;
    for (size_t i = 0; i < answers; i++)
        l.button_x.push_back(l.x + (l.w - total) / 2 + (int)i * (bw + 16));
    return l;
}

} // namespace

// The first header row, shared by draw_panel and panel_click so that drawn rows and clicked rows
// agree.
int editor_app::panel_rows_top() const { return BAR_H + 28; }

// A long finding gives several rows with the same index. draw_panel and panel_click both walk this
// list, which is how a click on any line of a finding leads back to the whole finding.
std::vector<std::pair<int, std::string>> editor_app::finding_rows() const
{
    std::vector<std::pair<int, std::string>> rows;
    for (size_t i = 0; i < findings_.size(); i++)
        for (const std::string &line : wrap(findings_[i], PANEL_CHARS))
            rows.push_back({(int)i, line});
    return rows;
}

void editor_app::draw_top_bar()
{
    SDL_Surface *s = sdl_main_display;
    fill_rect(s, 0, 0, s->w, BAR_H, rgb(s, 40, 34, 52));
    std::string name = path_.empty() ? "NEW LEVEL" : path_;
    if (model_.dirty())
        name += " *";
    gfx_.text(s, name, 6, 6, 0, true);
    char info[200];
    snprintf(info, sizeof info, "%s  ZOOM %d  %s  F5 PLAY: %s %dP (F6 F7)", tool_names[tool_], view_.zoom + 1,
             view_.grid ? "GRID" : "NO GRID", mode_names[play_mode_], play_players_);
    // Placed by its own width, so it ends 6 pixels from the right edge however long the mode or
    // tool name is.
    gfx_.text(s, info, s->w - editor_gfx::text_width(info, true) - 6, 6, 3, true);
}

void editor_app::draw_bottom_bar()
{
    SDL_Surface *s = sdl_main_display;
    int y = s->h - BAR_H;
    fill_rect(s, 0, y, s->w, BAR_H, rgb(s, 40, 34, 52));
    std::string left;
    // An element under the mouse in the palette goes before the map cell; a cursor_x of -1 means
    // the mouse is off the map, and the left part stays empty.
    if (hover_element_ >= 0) {
        const level_char &e = level_chars[hover_element_];
        // The first piece has to be a std::string, or the + would add a character to a pointer.
        left = std::string("'") + e.c + "' " + e.name;
    } else if (marks_.cursor_x >= 0) {
        char c = model_.at(marks_.cursor_x, marks_.cursor_y);
        const level_char *e = level_char_of(c);
        left = "(" + std::to_string(marks_.cursor_x) + "," + std::to_string(marks_.cursor_y) + ") " + (e ? e->name : "");
    }
    const level_char *cur = level_char_of(current_);
    gfx_.text(s, left, 6, y + 6, 0, true);
    gfx_.text(s, std::string("DRAWING: ") + (cur ? cur->name : ""), 330, y + 6, 3, true);
    gfx_.text(s, message_, 640, y + 6, 1, true);
}

void editor_app::draw_palette()
{
    SDL_Surface *s = sdl_main_display;
    fill_rect(s, 0, BAR_H, PALETTE_W, s->h - 2 * BAR_H, rgb(s, 30, 26, 40));
    for (int i = 0; i < LEVEL_CHARS_NUM; i++) {
        int x = 4 + (i % 3) * PALETTE_CELL, y = BAR_H + 4 + (i / 3) * PALETTE_CELL;
        const uint32_t *t = gfx_.tile(editor_gfx::tile_id(level_chars[i].c, 0, 0), TILE_FULL);
        // The tile is copied straight into the surface's pixels, which SDL allows only between
        // lock and unlock for some surfaces. The copy takes 4 bytes per pixel, so the window must
        // be 32 bits deep, and it stops at the bottom edge of a low window.
        SDL_LockSurface(s);
        for (int ty = 0; ty < TILE_FULL && y + 1 + ty < s->h; ty++)
            memcpy((uint8_t *)s->pixels + (size_t)(y + 1 + ty) * s->pitch + (size_t)(x + 1) * 4, t + ty * TILE_FULL, TILE_FULL * 4);
        SDL_UnlockSurface(s);
        if (level_chars[i].c == current_)
            frame_rect(s, x - 1, y - 1, PALETTE_CELL + 1, PALETTE_CELL + 1, rgb(s, 255, 230, 60), 2);
        else if (i == hover_element_)
            frame_rect(s, x, y, PALETTE_CELL - 1, PALETTE_CELL - 1, rgb(s, 200, 200, 200), 1);
    }
    // The number of palette rows is rounded up, so a last row with one or two elements still
    // counts: 31 elements take (31 + 2) / 3 = 11 rows. palette_click repeats this formula and the
    // 20 pixel steps; change them together.
    int tools_top = BAR_H + 4 + ((LEVEL_CHARS_NUM + 2) / 3) * PALETTE_CELL + 8;
    for (int t = 0; t < TOOLS_NUM; t++) {
        int y = tools_top + t * 20;
        if (t == tool_)
            fill_rect(s, 2, y - 2, PALETTE_W - 4, 20, rgb(s, 80, 64, 110));
        gfx_.text(s, tool_names[t], 6, y, t == tool_ ? 3 : 0, false);
    }
}

// Walks down the panel with a running y. panel_click finds the findings again by adding up the
// same distances, so every height changed here must be changed there too.
void editor_app::draw_panel()
{
    SDL_Surface *s = sdl_main_display;
    const int px = s->w - PANEL_W;
    fill_rect(s, px, BAR_H, PANEL_W, s->h - 2 * BAR_H, rgb(s, 30, 26, 40));
    gfx_.text(s, "LEVEL", px + 6, BAR_H + 6, 3, false);
    int y = panel_rows_top();
    for (int f = 0; f < FIELDS_NUM; f++) {
        gfx_.text(s, field_names[f], px + 6, y + 6, 0, true);
        bool editing = editing_field_ == f;
        if (editing)
            fill_rect(s, px + 84, y, PANEL_W - 140, ROW_H - 2, rgb(s, 70, 60, 100));
        std::string v = editing ? entry_ + "_" : field_value(f);
        // Large characters are 16 pixels wide, so (340 - 150) / 16 = 11 of them are shown, which
        // ends left of the minus button.
        gfx_.text(s, v.substr(0, (size_t)(PANEL_W - 150) / 16), px + 88, y + 1, editing ? 3 : 1, false);
        // The designer is text and has no steps; the other rows hold numbers and get minus and
        // plus.
        if (f != FIELD_DESIGNER) {
            fill_rect(s, px + PANEL_W - 50, y, 20, ROW_H - 2, rgb(s, 60, 52, 84));
            fill_rect(s, px + PANEL_W - 26, y, 20, ROW_H - 2, rgb(s, 60, 52, 84));
            gfx_.text(s, "-", px + PANEL_W - 48, y + 1, 0, false);
            gfx_.text(s, "+", px + PANEL_W - 24, y + 1, 0, false);
        }
        y += ROW_H;
    }
    y += 8;
    gfx_.text(s, "WARNINGS", px + 6, y, 3, false);
    y += 20;
    // "NONE" takes one row, which panel_click allows for by counting at least one warning row.
    if (warnings_.empty()) {
        gfx_.text(s, "NONE", px + 6, y, 0, true);
        y += 10;
    }
    for (const std::string &w : warnings_)
        for (const std::string &line : wrap(w, PANEL_CHARS)) {
            gfx_.text(s, line, px + 6, y, 2, true);
            y += 10;
        }
    y += 10;
    // While a check is running or due, the findings below are still those of the last one, so the
    // state says CHECKING whatever they are.
    std::string state = worker_.busy() || check_pending_ ? "CHECKING" : findings_.empty() ? "ALL CLEAR" : std::to_string(findings_.size()) + " FOUND";
    gfx_.text(s, "CHECK", px + 6, y, 3, false);
    gfx_.text(s, state, px + 100, y + 4, findings_.empty() && !check_pending_ ? 4 : 1, true);
    y += 22;
    // No finding has index -1, so the first one gets the 3 pixel gap as well.
    int prev = -1;
    for (const auto &row : finding_rows()) {
        // Rows that would run into the bottom bar are left out.
        if (y > s->h - BAR_H - 12)
            break;
        if (row.first != prev)
            y += 3;
        prev = row.first;
        if (row.first == chosen_finding_)
            fill_rect(s, px + 2, y - 1, PANEL_W - 4, 10, rgb(s, 90, 30, 30));
        gfx_.text(s, row.second, px + 6, y, 0, true);
        y += 10;
    }
}

void editor_app::draw_chooser()
{
    SDL_Surface *s = sdl_main_display;
    fill_rect(s, 0, 0, s->w, s->h, rgb(s, 24, 20, 28));
    gfx_.text(s, "KORVADEL LEVEL EDITOR", 40, 20, 3, false);
    gfx_.text(s, chooser_title_, 40, 52, 1, false);
    for (size_t i = 0; i < chooser_.size(); i++) {
        // The highlight starts 4 pixels above the text, at 86 for the first line; panel_click
        // counts its lines from there.
        int y = 90 + (int)i * 24;
        if (y > s->h - 40)
            break;
        if ((int)i == chooser_sel_)
            fill_rect(s, 34, y - 4, s->w - 68, 24, rgb(s, 80, 64, 110));
        gfx_.text(s, chooser_[i].text, 40, y, (int)i == chooser_sel_ ? 3 : 0, false);
    }
    gfx_.text(s, "UP DOWN RETURN OR CLICK: OPEN   ESC: BACK", 40, s->h - 24, 0, true);
    gfx_.text(s, message_, 40, s->h - 40, 1, true);
}

void editor_app::draw_question()
{
    SDL_Surface *s = sdl_main_display;
    // A text question has no buttons; its entry box is drawn at the height where they would be.
    question_layout l = question_box(s->w, s->h, question_, asking_text_ ? 0 : answers_.size());
    fill_rect(s, l.x, l.y, l.w, l.h, rgb(s, 50, 40, 70));
    frame_rect(s, l.x, l.y, l.w, l.h, rgb(s, 255, 230, 60), 2);
    gfx_.text(s, question_, l.x + 20, l.y + 20, 3, false);
    if (asking_text_) {
        fill_rect(s, l.x + 20, l.button_y - 4, l.w - 40, 24, rgb(s, 24, 20, 28));
        gfx_.text(s, entry_ + "_", l.x + 24, l.button_y, 1, false);
        return;
    }
    for (size_t i = 0; i < answers_.size(); i++) {
        fill_rect(s, l.button_x[i], l.button_y - 4, 120, 24, rgb(s, 80, 64, 110));
        gfx_.text(s, answers_[i].first, l.button_x[i] + (120 - editor_gfx::text_width(answers_[i].first, false)) / 2, l.button_y,
                  0, false);
    }
}

// Takes clicks for questions and the chooser as well as the panel, tested in the order in which
// they lie on top of each other: an open question keeps the click even when it misses every
// button.
void editor_app::panel_click(int x, int y)
{
    SDL_Surface *s = sdl_main_display;
    if (asking_) {
        question_layout l = question_box(s->w, s->h, question_, answers_.size());
        for (size_t i = 0; i < answers_.size(); i++)
            if (x >= l.button_x[i] && x < l.button_x[i] + 120 && y >= l.button_y - 4 && y < l.button_y + 20) {
                asking_ = false;
                // Copied before the call, because the action may ask the next question and so
                // replace answers_ while it runs. For the same reason asking_ is cleared first,
                // not afterwards.
                auto act = answers_[i].second;
                act();
                return;
            }
        return;
    }
    if (asking_text_)
        return;
    if (choosing_) {
        int i = (y - 86) / 24;
        if (y >= 86 && i >= 0 && i < (int)chooser_.size()) {
            chooser_sel_ = i;
            // A copy, since picking a line may fill the chooser anew and destroy the function
            // being run.
            auto pick = chooser_[(size_t)i].pick;
            pick();
        }
        return;
    }
    const int px = s->w - PANEL_W;
    int top = panel_rows_top();
    int f = (y - top) / ROW_H;
    if (y >= top && f < FIELDS_NUM) {
        if (f != FIELD_DESIGNER && x >= px + PANEL_W - 50) {
            // Everything from the minus button up to the plus button counts as minus, the small
            // gap between them included.
            int dir = x >= px + PANEL_W - 26 ? 1 : -1;
            if (SDL_GetModState() & KMOD_SHIFT)
                dir *= 10;
            doc_header h = model_.doc().header;
            bool ok = true;
            if (f == FIELD_DIAMONDS) {
                // A level without a diamond count starts from 0, and either button then gives it a
                // count of its own: plus makes it 1, minus an explicit 0.
                h.diamonds = std::max(0, std::min(DOC_DIAMONDS_MAX, (h.has_diamonds ? h.diamonds : 0) + dir));
                h.has_diamonds = true;
                ok = model_.set_header(h);
            } else if (f == FIELD_LEVEL) {
                h.level = std::max(1, std::min(DOC_LEVEL_MAX, h.level + dir));
                ok = model_.set_header(h);
            } else {
                int w = model_.width() + (f == FIELD_WIDTH ? dir : 0), hh = model_.height() + (f == FIELD_HEIGHT ? dir : 0);
                w = std::max(DOC_SIZE_MIN, std::min(DOC_SIZE_MAX, w));
                hh = std::max(DOC_SIZE_MIN, std::min(DOC_SIZE_MAX, hh));
                ok = model_.resize(w, hh);
                // The map's size may have changed, and the view has to be fitted to it again.
                layout();
            }
            if (!ok)
                message_ = "OUT OF BOUNDS";
        } else {
            start_field(f);
        }
        return;
    }
    // A finding: the rows below the check heading.
    int fy = top + FIELDS_NUM * ROW_H + 8 + 20;
    size_t warn_rows = 0;
    for (const std::string &w : warnings_)
        warn_rows += wrap(w, PANEL_CHARS).size();
    // Adds up draw_panel's distances. With no warnings: 48 + 100 + 28 = 176 for the first warning
    // row, then 10 + 10 + 22 gives 218, and the first finding is drawn at 221 after its gap.
    fy += (int)std::max<size_t>(warn_rows, 1) * 10 + 10 + 22;
    int prev = -1;
    for (const auto &row : finding_rows()) {
        if (row.first != prev)
            fy += 3;
        prev = row.first;
        if (y >= fy - 1 && y < fy + 9) {
            choose_finding(row.first);
            return;
        }
        fy += 10;
    }
}

void editor_app::draw()
{
    SDL_Surface *s = sdl_main_display;
    if (choosing_) {
        draw_chooser();
    } else {
        // The selection belongs to the model; it is put into a copy of the marks for each frame,
        // so marks_ needs no updating when the selection changes.
        draw_map(s, view_, model_, gfx_, [this]() {
            map_marks m = marks_;
            m.selection = model_.selection();
            return m;
        }());
        draw_palette();
        draw_panel();
        draw_top_bar();
        draw_bottom_bar();
    }
    // Drawn last, because a question can also come up over the chooser.
    if (asking_ || asking_text_)
        draw_question();
    SDL_Flip(s);
}
