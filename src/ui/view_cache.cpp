// The cells of the views as pictures kept from frame to frame; see
// view_cache.h.
#include "ui/view_cache.h"

#include <cstddef>
#include <vector>

#include "platform/sdl_frame.h"
#include "ui/sheets.h"

void cell_look_clear(cell_look &look) { look.n = 0; }

void cell_look_add(cell_look &look, sdl_sprite *sheet, int frame)
{
    if (look.n < CELL_LAYERS_MAX)
        look.layers[look.n++] = {sheet, frame};
}

namespace {

// A cell's layers put together into one picture.
struct picture {
    int n;
    cell_layer layers[CELL_LAYERS_MAX];
    sdl_picture *image;
};

std::vector<picture> pictures;
std::vector<int> table;  // open addressing: index into pictures, -1 free
const std::size_t TABLE_SIZE = 8192;
// At most a quarter of the table, and 16 MiB of pictures: past that they are
// all dropped and made again as they come (a level of many looks at a big
// pixel scale).
const std::size_t PICTURE_BYTES_MAX = 16u << 20;
int made_for_sheets = -1, made_for_screen = -1, made_tw = 0, made_th = 0;
int pictures_round = 0;  // counts the times the pictures were all dropped

// What a ring slot last put on the screen, and where.
struct slot {
    int cx = -1, cy = -1;
    int picture = -1, round = -1;
    int sx = 0, sy = 0;
    long stamp = -1;  // the view's frame that put it there
};

struct ring {
    int cols = 0, rows = 0;  // powers of two
    bool steady = false;     // the view stands where it stood in the frame before
    int x = 0, y = 0, w = 0, h = 0;
    long stamp = 0;
    std::vector<slot> slots;
    // A view that moved puts its cells on the screen a row of cells at a
    // time: the pictures of the cells of the row so far, the first at
    // (row_sx, row_sy).
    std::vector<const sdl_picture *> row;
    int row_sx = 0, row_sy = 0;
    int cover[4] = {0, 0, 0, 0};  // what lies over the cells covers, in this frame
};

ring rings[4];

void put_row(ring &r)
{
    if (!r.row.empty())
        sdl_pictures_show_row(r.row.data(), (int)r.row.size(), made_tw, made_th, r.row_sx, r.row_sy, r.cover);
    r.row.clear();
}

// Cell picture image at (sx, sy) of a view that moved, put on the screen
// with the cells beside it.
void put_later(ring &r, const sdl_picture *image, int sx, int sy)
{
    if (!r.row.empty() && (sy != r.row_sy || sx != r.row_sx + (int)r.row.size() * made_tw))
        put_row(r);
    if (r.row.empty()) {
        r.row_sx = sx;
        r.row_sy = sy;
    }
    r.row.push_back(image);
}

// Every sheet a cell can show.
sdl_sprite **const cell_sheets[] = {
    &title_free, &title_boulder, &title_player1, &title_player2, &title_player3, &title_player4,
    &title_explosion, &title_door, &title_curtain, &title_monsterdoubleleggy, &title_wall, &title_floor,
    &title_blue_explosion, &title_diamonds, &title_barrier, &title_grass, &title_generator, &title_mower,
    &title_bomb, &title_bomber_items, &title_flash_player_hair, &title_bomb_lying,
};

int sheets_checked = -1;
bool sheets_tile_sized = false;

bool all_tile_sized(int tw, int th)
{
    if (sheets_checked == display_sheets_generation() && made_tw == tw && made_th == th)
        return sheets_tile_sized;
    sheets_checked = display_sheets_generation();
    sheets_tile_sized = true;
    for (sdl_sprite **sheet : cell_sheets)
        if (*sheet == nullptr || sdl_sprite_width(*sheet) != tw || sdl_sprite_height(*sheet) != th)
            sheets_tile_sized = false;
    return sheets_tile_sized;
}

bool same_layers(int n, const cell_layer *a, const cell_look &look)
{
    if (n != look.n)
        return false;
    for (int k = 0; k < n; k++)
        if (a[k].sheet != look.layers[k].sheet || a[k].frame != look.layers[k].frame)
            return false;
    return true;
}

void drop_pictures()
{
    // Rows waiting for the screen hold pictures about to go.
    for (ring &r : rings)
        put_row(r);
    for (picture &p : pictures)
        sdl_picture_free(p.image);
    pictures.clear();
    table.assign(TABLE_SIZE, -1);
    pictures_round++;
}

std::size_t hash_of(const cell_look &look)
{
    std::size_t hash = (std::size_t)look.n * 0x9E3779B97F4A7C15ull;
    for (int k = 0; k < look.n; k++) {
        hash ^= (std::size_t)look.layers[k].sheet + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
        hash ^= (std::size_t)look.layers[k].frame + 0x7F4A7C15ull + (hash << 6) + (hash >> 2);
    }
    return hash;
}

// The picture of look, made when first asked for.
int picture_of(const cell_look &look, std::size_t hash)
{
    if (pictures.size() >= TABLE_SIZE / 4 ||
        pictures.size() * (std::size_t)made_tw * made_th * 4 >= PICTURE_BYTES_MAX)
        drop_pictures();
    for (std::size_t i = hash % TABLE_SIZE;; i = (i + 1) % TABLE_SIZE) {
        int at = table[i];
        if (at < 0) {
            picture p;
            p.n = look.n;
            p.image = sdl_picture_new(made_tw, made_th);
            sdl_picture_clear(p.image, 0, 0, made_tw, made_th);
            for (int k = 0; k < look.n; k++) {
                p.layers[k] = look.layers[k];
                sdl_picture_draw(p.image, look.layers[k].sheet, 0, 0, look.layers[k].frame);
            }
            pictures.push_back(p);
            table[i] = (int)pictures.size() - 1;
            return table[i];
        }
        if (same_layers(pictures[at].n, pictures[at].layers, look))
            return at;
    }
}

int power_of_two_at_least(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

}  // namespace

int view_cache_fit(int v, int x, int y, int w, int h, int tw, int th, int steady)
{
    if (v < 0 || v >= 4 || w <= 0 || h <= 0 || tw <= 0 || th <= 0 || sdl_main_display == nullptr ||
        !all_tile_sized(tw, th))
        return 0;
    if (made_for_sheets != display_sheets_generation() || made_for_screen != sdl_display_generation() ||
        made_tw != tw || made_th != th || table.empty()) {
        drop_pictures();
        made_for_sheets = display_sheets_generation();
        made_for_screen = sdl_display_generation();
        made_tw = tw;
        made_th = th;
    }
    ring &r = rings[v];
    // Any w pixels of level lie in at most (w + tw - 1) / tw + 1 columns.
    int cols = power_of_two_at_least((w + tw - 1) / tw + 1), rows = power_of_two_at_least((h + th - 1) / th + 1);
    if (r.cols != cols || r.rows != rows) {
        r.cols = cols;
        r.rows = rows;
        r.slots.assign((std::size_t)cols * rows, slot());
    }
    // A view put elsewhere holds nothing of the frame before.
    r.stamp += (r.x == x && r.y == y && r.w == w && r.h == h) ? 1 : 2;
    r.x = x, r.y = y, r.w = w, r.h = h;
    r.steady = steady != 0;
    r.cover[2] = r.cover[3] = 0;
    return 1;
}

void view_cache_cell(int v, int cx, int cy, const cell_look &look, int sx, int sy)
{
    ring &r = rings[v];
    slot &s = r.slots[(std::size_t)(cy & (r.rows - 1)) * r.cols + (cx & (r.cols - 1))];
    // The picture it showed in the frame before, when it still looks so;
    // else the picture of its look, found (or made) by the look's hash.
    const bool same_cell = s.cx == cx && s.cy == cy && s.round == pictures_round &&
                           same_layers(pictures[s.picture].n, pictures[s.picture].layers, look);
    const int pic = same_cell ? s.picture : picture_of(look, hash_of(look));
    // Still on the screen from the frame before, and nothing over it then.
    const bool shown = same_cell && s.stamp == r.stamp - 1 && s.sx == sx && s.sy == sy && sdl_frame_kept();
    if (!r.steady) {
        // A view that moved is pushed whole anyway.
        if (!shown)
            put_later(r, pictures[pic].image, sx, sy);
    } else if (!shown || sdl_frame_marked_before(sx, sy, made_tw, made_th)) {
        sdl_picture_show(pictures[pic].image, 0, 0, made_tw, made_th, sx, sy);
        if (!shown)
            sdl_frame_mark(sx, sy, made_tw, made_th);
    }
    s.cx = cx;
    s.cy = cy;
    s.picture = pic;
    s.round = pictures_round;
    s.sx = sx;
    s.sy = sy;
    s.stamp = r.stamp;
}

void view_cache_cover(int v, int x, int y, int w, int h)
{
    if (v < 0 || v >= 4)
        return;
    int *c = rings[v].cover;
    c[0] = x, c[1] = y, c[2] = w, c[3] = h;
}

void view_cache_end(int v)
{
    if (v >= 0 && v < 4)
        put_row(rings[v]);
}

int view_cache_pictures() { return (int)pictures.size(); }

void view_cache_drop()
{
    drop_pictures();
    for (ring &r : rings)
        r = ring();
}
