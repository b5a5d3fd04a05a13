// The best times of a SPEEDRUN level, kept beside its highscore table as
// levels/<pack>/level<L>_2.times (the highscore table itself stays as it is).
//
// The file is text, at most TIMES_FILE_MAX bytes:
//
//     korvadel times 1
//     <ticks> <cpu> <name>
//     ...
//
// one line per run, at most TIMES_ROWS of them, fastest first: ticks is the
// run's length in ticks of 100 ms (1 .. TIMES_TICKS_MAX), cpu is 1 when a
// computer seat ran it and 0 otherwise, and the name (1 to 63 printable
// characters, blanks inside allowed) runs to the end of the line. Lines end
// in '\n'. Anything else (a wrong first line, a bad number, too many lines,
// rows out of order, a file too long) makes the whole file damaged: it reads
// as an empty table with one line on stderr. The file is written whole
// through a temporary file renamed over it.
#ifndef KORVADEL_TIMES_FILE_H
#define KORVADEL_TIMES_FILE_H

#include <cstddef>

#define TIMES_ROWS 10
#define TIMES_NAME_MAX 63
#define TIMES_TICKS_MAX 9999999
#define TIMES_FILE_MAX 2048
#define TIMES_HEADER "korvadel times 1"

struct times_row {
    int ticks;
    int cpu;
    char name[TIMES_NAME_MAX + 1];
};

struct times_table {
    int rows_num = 0;
    times_row rows[TIMES_ROWS];
};

// Reads a file image into t: 0 when it is good, else -1 with t empty and
// why in why (one short line without the path).
int times_parse(const char *bytes, size_t size, times_table *t, char *why, size_t why_size);
// The file image of t in out (always terminated when size > 0); its length.
size_t times_format(const times_table &t, char *out, size_t size);
// Puts a run in its place (after the runs as fast as it): the row it took,
// or -1 when it is not among the fastest TIMES_ROWS or its values are bad.
int times_add(times_table &t, const char *name, int ticks, int cpu);

// "levels/<pack>/level<L>_2.times" in buf: 1 when it fits, else 0.
int times_path(char *buf, size_t size, const char *pack, int level);
// The table of a level: empty without a file; a damaged or unreadable file
// gives one line on stderr and an empty table.
void times_load(const char *pack, int level, times_table *t);
// Writes the table atomically: 0, or -1 after one line on stderr.
int times_save(const char *pack, int level, const times_table &t);

// A length in ticks as the clock shows it: "mm:ss.t" (minutes past 99 run on).
void times_clock_text(int ticks, char *out, size_t size);

#endif
