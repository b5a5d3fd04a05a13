// Bounded line reads for the settings and level readers; see line_reader.h.
#include "engine/line_reader.h"

long line_reader_next(FILE *f, char *buf, int size, int *got)
{
    long length = 0;
    int stored = 0;
    int c;
    *got = 0;
    while ((c = getc(f)) != EOF) {
        *got = 1;
        // The last byte stays free for the terminating zero: with size 4, abcdef stores abc while
        // length still reaches 6.
        if (stored < size - 1)
            buf[stored++] = (char)c;
        if (c == '\n')
            break;
        // The break above leaves the line feed uncounted, so an empty line returns 0 with *got at
        // 1.
        length++;
    }
    buf[stored] = '\0';
    return length;
}

void line_reader_printable(const char *line, long length, char *out, int max)
{
    int n = 0;
    for (long i = 0; i < length && n < max; i++) {
        unsigned char c = (unsigned char)line[i];
        out[n++] = (c >= 0x20 && c < 0x7f) ? (char)c : '?';
    }
    out[n] = '\0';
}
