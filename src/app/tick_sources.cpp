// The sources of a tick's input; see tick_sources.h.
#include "app/tick_sources.h"

namespace {

// Keeps up to eight sources sorted by rank and runs them in turn on one shared tick_input, so a
// later source sees, and may overwrite, what earlier ones wrote.
struct entry {
    int rank;
    tick_source fn;
};
entry sources[8];
int sources_num = 0;

}  // namespace

void tick_sources_add(int rank, tick_source fn)
{
    if (fn == nullptr || sources_num >= 8)
        return;
    for (int i = 0; i < sources_num; i++)
        if (sources[i].fn == fn)
            return;
    int at = sources_num;
    // Equal ranks stay in order of registration: adding 20 to 10, 20, 30 moves only the 30.
    while (at > 0 && sources[at - 1].rank > rank) {
        sources[at] = sources[at - 1];
        at--;
    }
    sources[at] = {rank, fn};
    sources_num++;
}

void tick_sources_remove(tick_source fn)
{
    for (int i = 0; i < sources_num; i++)
        if (sources[i].fn == fn) {
            // Closing the gap one by one keeps the rank order.
            for (int k = i + 1; k < sources_num; k++)
                sources[k - 1] = sources[k];
            sources_num--;
            return;
        }
}

int tick_sources_fill(tick_input *in)
{
    int result = TICK_SOURCE_GO;
    for (int i = 0; i < sources_num; i++) {
        const int r = sources[i].fn(in);
        // Leaving stops here, so sources further on are not called; after a skip they still run,
        // and a later GO does not undo it.
        if (r == TICK_SOURCE_LEAVE)
            return TICK_SOURCE_LEAVE;
        if (r == TICK_SOURCE_SKIP)
            result = TICK_SOURCE_SKIP;
    }
    return result;
}
