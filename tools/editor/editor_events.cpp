// The editor's events: keys, text entry, the mouse on the palette and the
// map, and the drawing tools' preview.
#include "editor_app.h"

#include <SDL.h>

#include <algorithm>

#include "engine/level_format/level_chars.h"
#include "platform/sdl_video.h"

namespace {

// One key per tool in the order of edit_tool: f is the filled rectangle and b the flood fill.
const char *const tool_keys = "plrfbs";

} // namespace

void editor_app::update_preview()
{
    // Cleared before the test, so a call without a shape in progress also removes an old preview.
    marks_.preview.clear();
    if (!shaping_)
        return;
    marks_.preview_c = current_;
    // What the tool will paint when the button comes up.
    if (tool_ == TOOL_LINE)
        marks_.preview = line_cells(anchor_x_, anchor_y_, last_cx_, last_cy_);
    else
        marks_.preview = rect_cells(anchor_x_, anchor_y_, last_cx_, last_cy_, tool_ == TOOL_FILLED);
}

void editor_app::palette_click(int x, int y)
{
    int col = (x - 4) / PALETTE_CELL, row = (y - BAR_H - 4) / PALETTE_CELL;
    // The test on y is needed because a y just above the palette would also round to row 0. The
    // test on the index rejects the free places of a last row that isn't full.
    if (col >= 0 && col < 3 && row >= 0 && row * 3 + col < LEVEL_CHARS_NUM && y >= BAR_H + 4) {
        current_ = level_chars[row * 3 + col].c;
        // Choosing an element means drawing with it, which the select tool can't do.
        if (tool_ == TOOL_SELECT)
            tool_ = TOOL_PENCIL;
        return;
    }
    int tools_top = BAR_H + 4 + ((LEVEL_CHARS_NUM + 2) / 3) * PALETTE_CELL + 8;
    int t = (y - tools_top) / 20;
    if (y >= tools_top && t >= 0 && t < TOOLS_NUM)
        tool_ = (edit_tool)t;
}

// The order of the tests decides who gets the click: the wheel works anywhere in the window, then
// come palette and panel, and only what is left is looked up on the map.
void editor_app::mouse_down(int button, int x, int y, bool shift, bool ctrl)
{
    (void)shift;
    const int mw = model_.width(), mh = model_.height();
    if (button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN) {
        int dir = button == SDL_BUTTON_WHEELUP ? -1 : 1;
        if (ctrl)
            view_.set_zoom(view_.zoom + dir, x, y, mw, mh);
        else if (shift)
            view_.scroll_by(dir * 3 * std::max(view_.cell, 4.0), 0, mw, mh);
        else
            view_.scroll_by(0, dir * 3 * std::max(view_.cell, 4.0), mw, mh);
        return;
    }
    // Text being typed is committed before the click acts, so the click works on the new value.
    // The wheel has returned by now and leaves the entry open.
    if (editing_field_ >= 0)
        commit_field();
    if (x < PALETTE_W && button == SDL_BUTTON_LEFT) {
        palette_click(x, y);
        return;
    }
    if (x >= sdl_main_display->w - PANEL_W && button == SDL_BUTTON_LEFT) {
        panel_click(x, y);
        return;
    }
    if (button == SDL_BUTTON_MIDDLE) {
        panning_ = true;
        pan_x_ = x;
        pan_y_ = y;
        return;
    }
    int cx, cy;
    if (!view_.cell_at(x, y, mw, mh, &cx, &cy))
        return;
    // Picks up the element under the mouse as the one to draw with.
    if (button == SDL_BUTTON_RIGHT) {
        current_ = model_.at(cx, cy);
        return;
    }
    if (button != SDL_BUTTON_LEFT)
        return;
    // Both ends of the drag start on the same cell, so a click without any movement gives a shape
    // of one cell.
    anchor_x_ = last_cx_ = cx;
    anchor_y_ = last_cy_ = cy;
    switch (tool_) {
    case TOOL_PENCIL:
        painting_ = true;
        model_.stroke_begin(cx, cy, current_);
        break;
    case TOOL_LINE:
    case TOOL_RECT:
    case TOOL_FILLED:
        shaping_ = true;
        update_preview();
        break;
    case TOOL_FILL:
        model_.flood(cx, cy, current_);
        break;
    default:
        // Pressing inside the selection starts moving it; pressing outside starts a new one of a
        // single cell, which mouse_move stretches from the anchor.
        if (model_.selection().contains(cx, cy)) {
            moving_ = true;
        } else {
            selecting_ = true;
            model_.select(cx, cy, cx, cy);
        }
        break;
    }
}

// Updates the hover and cursor marks and carries on whatever drag is in progress. mouse_up calls
// it too.
void editor_app::mouse_move(int x, int y)
{
    const int mw = model_.width(), mh = model_.height();
    if (panning_) {
        // Old position minus new: dragging 10 pixels to the right scrolls by -10, so the map
        // follows the mouse.
        view_.scroll_by(pan_x_ - x, pan_y_ - y, mw, mh);
        pan_x_ = x;
        pan_y_ = y;
    }
    mouse_x_ = x;
    mouse_y_ = y;
    hover_element_ = -1;
    if (x < PALETTE_W) {
        int col = (x - 4) / PALETTE_CELL, row = (y - BAR_H - 4) / PALETTE_CELL;
        if (x >= 4 && y >= BAR_H + 4 && col < 3 && row * 3 + col < LEVEL_CHARS_NUM)
            hover_element_ = row * 3 + col;
    }
    int cx, cy;
    bool on = view_.cell_at(x, y, mw, mh, &cx, &cy);
    // Off the map the cursor mark goes, while cx and cy are still filled in below for the drags.
    marks_.cursor_x = on ? cx : -1;
    marks_.cursor_y = on ? cy : -1;
    if (!on) {
        // Drags go on along the edge of the map.
        double fx = (x - view_.x + view_.scroll_x) / view_.cell, fy = (y - view_.y + view_.scroll_y) / view_.cell;
        // The nearest cell on the map: with 40 columns, 43.7 becomes 39 and -2.5 becomes 0.
        cx = std::max(0, std::min(mw - 1, (int)fx));
        cy = std::max(0, std::min(mh - 1, (int)fy));
    }
    if (painting_)
        model_.stroke_to(cx, cy);
    // Remembered only during a drag; mouse_up uses these as the end of the shape or the move.
    if (painting_ || shaping_ || selecting_ || moving_) {
        last_cx_ = cx;
        last_cy_ = cy;
    }
    if (shaping_)
        update_preview();
    if (selecting_)
        model_.select(anchor_x_, anchor_y_, cx, cy);
    // Only the offset for drawing changes here; the cells themselves are moved once, in mouse_up.
    if (moving_) {
        marks_.sel_dx = cx - anchor_x_;
        marks_.sel_dy = cy - anchor_y_;
    }
}

void editor_app::mouse_up(int button, int x, int y)
{
    // Brings the drag up to the point of release first, in case no motion event came for it.
    mouse_move(x, y);
    if (button == SDL_BUTTON_MIDDLE)
        panning_ = false;
    if (button != SDL_BUTTON_LEFT)
        return;
    if (painting_)
        model_.stroke_end();
    // The cells are the ones the preview showed, as both run from the anchor to the last cell.
    if (shaping_) {
        if (tool_ == TOOL_LINE)
            model_.line(anchor_x_, anchor_y_, last_cx_, last_cy_, current_);
        else
            model_.rect(anchor_x_, anchor_y_, last_cx_, last_cy_, current_, tool_ == TOOL_FILLED);
    }
    if (moving_)
        model_.move_selection(last_cx_ - anchor_x_, last_cy_ - anchor_y_, '.');
    painting_ = shaping_ = selecting_ = moving_ = false;
    // The selection has reached its new place, so an offset left standing would show it shifted
    // twice.
    marks_.sel_dx = marks_.sel_dy = 0;
    marks_.preview.clear();
}

void editor_app::handle_entry_key(const SDL_Event &e)
{
    SDLKey k = e.key.keysym.sym;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
        if (asking_text_) {
            // Cleared before the call, so that text_done_ may ask for another text.
            asking_text_ = false;
            text_done_(entry_);
        } else {
            commit_field();
        }
    } else if (k == SDLK_ESCAPE) {
        // Escape drops the typed text without committing it or calling text_done_.
        asking_text_ = false;
        editing_field_ = -1;
    } else if (k == SDLK_BACKSPACE) {
        if (!entry_.empty())
            entry_.pop_back();
    } else {
        Uint16 u = e.key.keysym.unicode;
        // Printable ASCII only, up to 100 characters. SDL 1.2 fills in the unicode value only once
        // SDL_EnableUNICODE has switched it on.
        if (u >= 32 && u < 127 && entry_.size() < 100)
            entry_ += (char)u;
    }
}

void editor_app::handle_key(const SDL_Event &e)
{
    // Text entry comes first, so that letters are typed and don't switch tools; an open question
    // comes next, then the chooser, then the editor's own keys.
    if (asking_text_ || editing_field_ >= 0) {
        handle_entry_key(e);
        return;
    }
    SDLKey k = e.key.keysym.sym;
    SDLMod mod = e.key.keysym.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0, shift = (mod & KMOD_SHIFT) != 0;
    if (asking_) {
        for (auto &a : answers_) {
            // An answer's key is its first letter: "SAVE" is chosen with s. This works because
            // SDL's letter keys have the ASCII values of small letters; labels must start with a
            // capital, and the first of two with the same letter wins.
            char first = (char)(a.first[0] - 'A' + 'a');
            // Escape means CANCEL, or NO where there are just two answers; any other question
            // stays open.
            if ((k == SDLK_ESCAPE && a.first == "CANCEL") || (k == SDLK_ESCAPE && answers_.size() == 2 && a.first == "NO") ||
                (int)k == first) {
                asking_ = false;
                auto act = a.second;
                act();
                return;
            }
        }
        return;
    }
    if (choosing_) {
        if (k == SDLK_UP)
            chooser_sel_ = std::max(0, chooser_sel_ - 1);
        else if (k == SDLK_DOWN)
            chooser_sel_ = std::min((int)chooser_.size() - 1, chooser_sel_ + 1);
        else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && chooser_sel_ < (int)chooser_.size()) {
            auto pick = chooser_[(size_t)chooser_sel_].pick;
            pick();
        } else if (k == SDLK_ESCAPE) {
            // Escape goes back to the open level. Without a path there is none saved to go back
            // to, so it asks to quit instead.
            if (!path_.empty())
                choosing_ = false;
            else
                request_quit();
        }
        return;
    }
    const int mw = model_.width(), mh = model_.height();
    // Four cells, at least 16 pixels, or half the view's width with shift; the up and down keys
    // use the same step.
    const double step = shift ? view_.w * 0.5 : std::max(view_.cell, 4.0) * 4;
    if (ctrl) {
        switch (k) {
        case SDLK_z: shift ? model_.redo() : model_.undo(); break;
        case SDLK_y: model_.redo(); break;
        // The cast makes both branches void, as ?: demands, because save() returns a bool.
        case SDLK_s: shift ? save_as_next() : (void)save(); break;
        case SDLK_o: when_saved_or_dropped([this]() { open_chooser(pack_dir_); }); break;
        case SDLK_q: request_quit(); break;
        case SDLK_c: model_.copy(); break;
        case SDLK_x: model_.cut('.'); break;
        case SDLK_v:
            // Pastes at the cell under the mouse, or in the top left corner when the mouse is off
            // the map.
            if (marks_.cursor_x >= 0)
                model_.paste(marks_.cursor_x, marks_.cursor_y);
            else
                model_.paste(0, 0);
            break;
        case SDLK_a: model_.select(0, 0, mw - 1, mh - 1); break;
        default: break;
        }
        // Undo and redo can bring back another map size, so the layout is done again. The return
        // keeps ctrl with s from also choosing the select tool.
        layout();
        return;
    }
    switch (k) {
    case SDLK_LEFT: view_.scroll_by(-step, 0, mw, mh); break;
    case SDLK_RIGHT: view_.scroll_by(step, 0, mw, mh); break;
    case SDLK_UP: view_.scroll_by(0, -step, mw, mh); break;
    case SDLK_DOWN: view_.scroll_by(0, step, mw, mh); break;
    case SDLK_PAGEUP: view_.scroll_by(0, -view_.h * 0.9, mw, mh); break;
    case SDLK_PAGEDOWN: view_.scroll_by(0, view_.h * 0.9, mw, mh); break;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    // The keys zoom around the middle of the view, the wheel around the mouse.
    case SDLK_KP_PLUS: view_.set_zoom(view_.zoom - 1, view_.x + view_.w / 2, view_.y + view_.h / 2, mw, mh); break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: view_.set_zoom(view_.zoom + 1, view_.x + view_.w / 2, view_.y + view_.h / 2, mw, mh); break;
    case SDLK_g: view_.grid = !view_.grid; break;
    case SDLK_DELETE: model_.erase_selection('.'); break;
    case SDLK_ESCAPE:
        model_.select_none();
        // A shape still being dragged disappears without a trace, since its cells are painted only
        // on release.
        shaping_ = painting_ = moving_ = selecting_ = false;
        marks_.preview.clear();
        break;
    case SDLK_F5: test_play(); break;
    case SDLK_F6: play_mode_ = (play_mode_ + 1) % 5; break;
    // Goes 1, 2, 3, 4 and back to 1, as 4 % 4 + 1 = 1.
    case SDLK_F7: play_players_ = play_players_ % 4 + 1; break;
    case SDLK_TAB:
        // The test also guards the modulo against zero. With nothing chosen the index is -1, so
        // the first press goes to finding 0, and after the last it starts over.
        if (!findings_.empty())
            choose_finding((chosen_finding_ + 1) % (int)findings_.size());
        break;
    default:
        for (int t = 0; t < TOOLS_NUM; t++)
            if ((int)k == tool_keys[t])
                tool_ = (edit_tool)t;
        break;
    }
}

void editor_app::handle(const SDL_Event &e)
{
    switch (e.type) {
    case SDL_QUIT: request_quit(); break;
    case SDL_VIDEORESIZE: {
        // A smaller window is set back to 640 x 480, and the rest of the sizes follow from these
        // values, not from the event's.
        int w = std::max(e.resize.w, 640), h = std::max(e.resize.h, 480);
        set_video_mode(w, h);
        setScreenWidth(w);
        setScreenHeight(h);
        layout();
        break;
    }
    case SDL_KEYDOWN: handle_key(e); break;
    case SDL_MOUSEBUTTONDOWN:
        // While one of these is open no press reaches the map, the wheel included.
        if (asking_ || choosing_ || asking_text_) {
            // Questions and the chooser answer clicks on their lines.
            if (e.button.button == SDL_BUTTON_LEFT)
                panel_click(e.button.x, e.button.y);
            break;
        }
        // SDL's mouse events carry no modifier keys, so they are read from the keyboard's state.
        mouse_down(e.button.button, e.button.x, e.button.y, (SDL_GetModState() & KMOD_SHIFT) != 0,
                   (SDL_GetModState() & KMOD_CTRL) != 0);
        break;
    case SDL_MOUSEBUTTONUP:
        if (!asking_ && !choosing_)
            mouse_up(e.button.button, e.button.x, e.button.y);
        break;
    case SDL_MOUSEMOTION:
        if (!asking_ && !choosing_)
            mouse_move(e.motion.x, e.motion.y);
        break;
    default: break;
    }
}
