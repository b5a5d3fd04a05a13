// Fuzz target of the tape reader: any bytes as a tape file. Half of the
// inputs get their trailing hash made right first, so that the fuzzer gets
// past the damage check into the fields. Whatever the reader takes must be
// in range and must write back into bytes that read as the same tape.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/tape.h"
#include "engine/world_hash.h"
#include "fuzz_support.h"

namespace {

FUZZ_NO_COVERAGE void check(bool ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "fuzz_tape: %s\n", what);
        abort();
    }
}

FUZZ_NO_COVERAGE void check_taken(const tape &t)
{
    check(t.players >= 1 && t.players <= PLAYERS_MAX, "players out of range");
    check(t.mode <= 4, "mode out of range");
    check(t.mappack.size() <= 100 && !t.mappack.empty(), "mappack name out of range");
    check(t.ticks.size() <= 2000000, "too many ticks");
    for (const tick_input &in : t.ticks)
        check(input_valid(in) == 1, "a record out of range");
    for (size_t i = 1; i < t.checkpoints.size(); i++)
        check(t.checkpoints[i].tick > t.checkpoints[i - 1].tick, "checkpoints out of order");
    std::vector<unsigned char> again = tape_encode(t);
    tape back;
    std::string why;
    check(tape_decode(again.data(), again.size(), &back, &why) == 1, "a taken tape does not read back");
    check(back.ticks.size() == t.ticks.size() && back.end_checksum == t.end_checksum && back.seed == t.seed &&
              back.mappack == t.mappack && back.checkpoints.size() == t.checkpoints.size(),
          "a taken tape reads back otherwise");
    for (size_t k = 0; k < t.ticks.size(); k++)
        check(back.ticks[k] == t.ticks[k], "a record reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    if (size > 9 && (data[size - 9] & 1)) {
        uint64_t h = hash_bytes(HASH_SEED, bytes.data(), size - 8);
        for (int i = 0; i < 8; i++)
            bytes[size - 8 + i] = (unsigned char)(h >> (8 * i));
    }
    tape t;
    std::string why;
    if (tape_decode(bytes.data(), bytes.size(), &t, &why) == 1)
        check_taken(t);
    else
        check(!why.empty(), "a refusal without a reason");
    return 0;
}
