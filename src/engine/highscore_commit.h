// The end of a level that entered its highscore table: the table file and
// the tapes beside its rows change together or not at all, whether a write
// fails (a full disk, a read-only folder) or the process is killed at any
// step.
//
// The steps: every row's new tape is put beside it as "<row tape>.next" (the
// run's own tape written, the tapes that move down a row linked or copied),
// the old files untouched; then "level<L>_<M>.his.pending" is written
// atomically, holding the new table and what each row takes: from here the
// level end counts. Then the table is written, each row's ".next" is renamed
// over its tape (a row left without one loses its tape), and the pending file
// goes. A failure before the table is written undoes it all; a kill is
// finished or undone by highscore_commit_recover the next time the table is
// read.
#ifndef KORVADEL_HIGHSCORE_COMMIT_H
#define KORVADEL_HIGHSCORE_COMMIT_H

#include "engine/highscore.h"
#include "engine/tape.h"

// Writes table as the level's table and moves the row tapes: rows are the
// rows (0-based) the run took, in the order they were added; run is the
// run's tape for them, or nullptr when there is none (those rows then have
// no tape). 0 when all is written; -1 when nothing changed, after one line on
// stderr.
int highscore_commit_level(const char *mappack, int level, int mode, const highscore_entry *table,
                           const int *rows, int count, const tape *run);

// Finishes a level end of this table that got as far as its pending file,
// and removes what one that did not left behind.
void highscore_commit_recover(const char *mappack, int level, int mode);

#endif
