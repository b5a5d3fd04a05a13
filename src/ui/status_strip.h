// The status of one view (ui/status_strip.cpp), drawn over its cells.
#ifndef KORVADEL_STATUS_STRIP_H
#define KORVADEL_STATUS_STRIP_H

// Player's status on view (x, y, w, h) with tiles of tw x th: the top strip
// copied from its kept picture while it shows the same (keep 1; keep 0
// draws it every time), the name frame and the held item at the bottom.
void display_status(int player, int x, int y, int w, int h, int tw, int th, int keep);

// The part of view (x, y, w, h) its top strip, drawn after the cells,
// covers with opaque pixels whatever lies under it: (cx, cy, cw, ch); 0
// when there is none.
int display_status_cover(int x, int y, int w, int h, int *cx, int *cy, int *cw, int *ch);

#endif
