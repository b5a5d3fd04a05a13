// The editor's window: palette, map view, side panel with the level's
// values, warnings and the live check, the chooser of mappacks and levels,
// questions, saving and test-play.
#ifndef KORVADEL_EDITOR_APP_H
#define KORVADEL_EDITOR_APP_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "check_worker.h"
#include "edit_model.h"
#include "gfx.h"
#include "map_view.h"

struct SDL_Surface;
union SDL_Event;

enum edit_tool { TOOL_PENCIL, TOOL_LINE, TOOL_RECT, TOOL_FILLED, TOOL_FILL, TOOL_SELECT, TOOLS_NUM };

// The header rows of the side panel.
enum panel_field { FIELD_DESIGNER, FIELD_DIAMONDS, FIELD_LEVEL, FIELD_WIDTH, FIELD_HEIGHT, FIELDS_NUM };

// Layout of the window.
#define BAR_H 20
#define PALETTE_W 110
#define PANEL_W 340
#define PALETTE_CELL 34
// Quiet time after a change before the live check runs.
#define CHECK_DEBOUNCE_MS 250

// One line on stderr when KORVADEL_EDIT_LOG is set (scripts driving the
// window wait for these).
void edit_log(const std::string &line);

struct chooser_line {
    std::string text;
    std::function<void()> pick;
};

class editor_app {
public:
    explicit editor_app(check_worker &worker) : worker_(worker) {}
    // Opens the window; argument: a level file, a mappack folder or "".
    int run(const std::string &arg);

    // For the benchmark: the pieces of one frame.
    void open_window(int w, int h);
    void load_doc(const level_doc &doc, const std::string &path);
    void draw();
    edit_model &model() { return model_; }
    map_view &view() { return view_; }
    void layout();

private:
    check_worker &worker_;
    edit_model model_;
    editor_gfx gfx_;
    map_view view_;
    map_marks marks_;

    std::string path_;         // where Save writes ("" for none yet)
    std::string loaded_path_;  // the file the document came from or was saved to
    std::string pack_dir_;     // the mappack folder of path_
    std::string levels_root_;  // where new mappacks are made

    edit_tool tool_ = TOOL_PENCIL;
    char current_ = '.';
    int hover_element_ = -1;
    std::string message_;

    // Mouse.
    bool painting_ = false, shaping_ = false, selecting_ = false, moving_ = false, panning_ = false;
    int anchor_x_ = 0, anchor_y_ = 0, last_cx_ = 0, last_cy_ = 0;
    int pan_x_ = 0, pan_y_ = 0;
    int mouse_x_ = 0, mouse_y_ = 0;

    // The live check.
    unsigned long checked_revision_ = ~0ul, requested_revision_ = 0;
    unsigned int last_change_ms_ = 0;
    unsigned long seen_revision_ = ~0ul;
    std::vector<std::string> findings_;
    bool check_pending_ = true;
    int chosen_finding_ = -1;
    std::vector<std::string> warnings_;

    // Test-play.
    int play_mode_ = 0, play_players_ = 1;

    // Text entry in a panel field (or a question's answer).
    int editing_field_ = -1;
    std::string entry_;

    // The chooser.
    bool choosing_ = false;
    std::vector<chooser_line> chooser_;
    std::string chooser_title_;
    int chooser_sel_ = 0;

    // A question: text and what each answer does.
    bool asking_ = false;
    std::string question_;
    std::vector<std::pair<std::string, std::function<void()>>> answers_;
    // A text question (a new mappack's name).
    bool asking_text_ = false;
    std::function<void(const std::string &)> text_done_;

    bool quit_ = false;

    // The window at w x h, resizable; exits with a message when it fails.
    void set_video_mode(int w, int h);

    void handle(const SDL_Event &e);
    void handle_key(const SDL_Event &e);
    void handle_entry_key(const SDL_Event &e);
    void mouse_down(int button, int x, int y, bool shift, bool ctrl);
    void mouse_up(int button, int x, int y);
    void mouse_move(int x, int y);
    void panel_click(int x, int y);
    void palette_click(int x, int y);
    void update_preview();
    bool tick_check(unsigned int now);  // true when there is news to draw
    void update_warnings();
    void choose_finding(int i, bool scroll = true);

    void draw_top_bar();
    void draw_bottom_bar();
    void draw_palette();
    void draw_panel();
    void draw_chooser();
    void draw_question();
    int panel_rows_top() const;
    std::vector<std::pair<int, std::string>> finding_rows() const;  // (finding, text) per drawn row

    void ask(const std::string &q, std::vector<std::pair<std::string, std::function<void()>>> answers);
    // Runs then() once unsaved changes are saved or dropped (or at once).
    void when_saved_or_dropped(std::function<void()> then);
    bool save();
    bool write_to(const std::string &path);
    void save_as_next();
    void commit_field();
    void start_field(int f);
    std::string field_value(int f) const;

    void open_path(const std::string &path);
    void open_chooser(const std::string &pack_dir);
    void new_level_in(const std::string &pack_dir);
    void test_play();
    void request_quit();
};

#endif
