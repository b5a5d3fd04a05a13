// The pace of play; see pacer.h.
#include "ui/pacer.h"

void pacer_start(pacer &p, unsigned int now)
{
    p.t0 = now;
    p.tick = 0;
}

unsigned int pacer_wait(pacer &p, int frame, unsigned int now)
{
    const unsigned int offset = frame == 0 ? 0 : PACER_FRAME_MS;
    unsigned int due = p.t0 + p.tick * PACER_TICK_MS + offset;
    // Unsigned differences keep this right when the clock wraps.
    const int late = (int)(now - due);
    if (late > PACER_CATCH_UP_TICKS * PACER_TICK_MS) {
        p.t0 = now - p.tick * PACER_TICK_MS - offset;
        return 0;
    }
    return late >= 0 ? 0 : (unsigned int)-late;
}

void pacer_next_tick(pacer &p) { p.tick++; }
