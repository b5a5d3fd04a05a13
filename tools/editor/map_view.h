// The map part of the editor's window: zoom, scroll, cell under a pixel,
// and drawing the map with its grid and marks straight into the screen.
#ifndef KORVADEL_EDITOR_MAP_VIEW_H
#define KORVADEL_EDITOR_MAP_VIEW_H

#include <cstdint>
#include <utility>
#include <vector>

#include "edit_model.h"

struct SDL_Surface;
class editor_gfx;

// Zoom steps: 32, 16 and 8 pixels per cell, and the whole map in the view.
#define ZOOM_STEPS 4

struct map_view {
    int zoom = 0;
    double cell = 32;             // pixels per cell (a fraction in the last step)
    double scroll_x = 0, scroll_y = 0;  // map pixel at the view's top left corner
    int x = 0, y = 0, w = 1, h = 1;     // the view on the screen
    bool grid = true;

    // Places the view and fixes the cell size for a map of mw x mh cells.
    void place(int vx, int vy, int vw, int vh, int mw, int mh);
    // Zooms to step z keeping the map point under (px, py) where it is.
    void set_zoom(int z, int px, int py, int mw, int mh);
    void scroll_by(double dx, double dy, int mw, int mh);
    // Centres cell (cx, cy) in the view.
    void centre_on(int cx, int cy, int mw, int mh);
    void clamp(int mw, int mh);
    // The cell under screen point (px, py); false outside the map or view.
    bool cell_at(int px, int py, int mw, int mh, int *cx, int *cy) const;
    // Screen position of the top left corner of cell (cx, cy).
    int screen_x(int cx) const;
    int screen_y(int cy) const;
};

// What is drawn over the cells.
struct map_marks {
    cell_rect selection;
    int sel_dx = 0, sel_dy = 0;  // a selection being dragged
    std::vector<std::pair<int, int>> preview;  // cells a tool would paint
    char preview_c = 0;
    std::vector<std::pair<int, int>> highlight;  // cells of the chosen finding
    int cursor_x = -1, cursor_y = -1;
};

// Draws the view of the model onto the screen (a 32-bit surface).
void draw_map(SDL_Surface *screen, const map_view &v, const edit_model &m, editor_gfx &gfx, const map_marks &marks);

#endif
