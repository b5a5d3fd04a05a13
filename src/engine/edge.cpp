// The installed edge; see edge.h.
#include "engine/edge.h"

static const engine_edge no_edge = {};
static const engine_edge *installed = &no_edge;

void engine_edge_install(const engine_edge &e) { installed = &e; }

const engine_edge &engine_edge_current() { return *installed; }
