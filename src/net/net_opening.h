// Connections still opening at the network's level (a first datagram, and
// no answer yet to the reply) hold a slot of the socket until they open or
// the network gives up on them. This watch says which slots have been
// opening too long, so the caller can free them; it knows no sockets, the
// caller tells it each slot's state and the time.
#ifndef KORVADEL_NET_OPENING_H
#define KORVADEL_NET_OPENING_H

#include <cstddef>
#include <cstdint>
#include <vector>

class net_opening_watch {
public:
    explicit net_opening_watch(uint32_t limit_ms) : limit_ms_(limit_ms) {}
    // Slot is (or is not) opening at now: 1 when it has been opening for
    // longer than the limit; the slot is then forgotten, as if it closed.
    // Any number of calls may come within one millisecond, and the clock
    // may wrap.
    int overdue(size_t slot, bool opening, uint32_t now);

private:
    struct entry {
        bool opening = false;
        uint32_t since = 0;
    };
    uint32_t limit_ms_;
    std::vector<entry> slots_;
};

#endif
