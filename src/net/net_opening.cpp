// Which opening connections are overdue; see net_opening.h.
#include "net/net_opening.h"

int net_opening_watch::overdue(size_t slot, bool opening, uint32_t now)
{
    if (slot >= slots_.size())
        slots_.resize(slot + 1);
    entry &e = slots_[slot];
    if (!opening) {
        e.opening = false;
        return 0;
    }
    if (!e.opening) {
        // Whether it began is kept apart from when: every millisecond,
        // zero among them, is a time it may begin at.
        e.opening = true;
        e.since = now;
        return 0;
    }
    if (now - e.since > limit_ms_) {
        e.opening = false;
        return 1;
    }
    return 0;
}
