// Recording stand-in for the end-of-mappack score screen.
#include "support/edge_record.h"

#include "engine/edge.h"

int edge_endscore_calls = 0;
int edge_endscore_result = 0;

int show_endscore()
{
    edge_endscore_calls++;
    return edge_endscore_result;
}
