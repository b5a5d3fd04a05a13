// Tape files: encoding, checked decoding, atomic writing, level hashes.
#include "engine/tape.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/byte_io.h"
#include "engine/file_read.h"
#include "engine/utils.h"
#include "engine/world_hash.h"

// Most ticks a tape may hold (over 55 hours at ten a second).
static const uint32_t ticks_max = 2000000;
// A tick takes three bytes per player and one for the frozen flag, 13 for four players. The
// decoder sizes its run check by this, so it must change together with both record methods below.
static const size_t record_bytes = 3 * PLAYERS_MAX + 1;
static_assert(TAPE_VERSION == WORLD_CHECKSUM_LATEST && WORLD_CHECKSUM_V1 == 1,
              "a tape's version is the version of its checksums");

// The names are indexed by tape_end_reason, so their order must follow that enum. A reason outside
// the table gives "?" instead of reading past it.
const char *tape_end_name(int reason)
{
    static const char *const names[] = {"running", "exit", "dead", "F9", "F10", "F11", "menu"};
    return reason >= 0 && reason <= TAPE_END_LAST ? names[reason] : "?";
}

namespace {

// Field order is the whole format: whatever is written here has to be read back by reader in the
// same order and width.
struct writer : byte_writer {
    void record(const tick_input &in)
    {
        for (const input_record &r : in.players)
            byte_writer::record(r);
        u8(in.frozen);
    }
};

struct reader : byte_reader {
    reader(const unsigned char *bytes, size_t size) : byte_reader{bytes, size} {}
    // A name: printable characters only.
    std::string str(size_t max)
    {
        std::string s = text(max, "a name too long");
        // The cast keeps bytes above 127, as in UTF-8 names, from turning negative where char is
        // signed and so counting as control characters.
        for (char c : s)
            if ((unsigned char)c < 32 || c == 127)
                fail("a name with control characters");
        return s;
    }
    void record(tick_input *in)
    {
        for (input_record &r : in->players)
            r = byte_reader::record();
        in->frozen = (uint8_t)u8();
    }
};

}  // namespace

std::vector<unsigned char> tape_encode(const tape &t)
{
    writer w;
    // The array also holds the terminating zero, nine bytes in all, so exactly eight are copied.
    static const char magic[] = TAPE_MAGIC;
    w.out.insert(w.out.end(), magic, magic + 8);
    w.u16(t.checksum_version);
    // The flags word; the decoder refuses a tape in which it is not zero.
    w.u16(0);
    w.text(t.mappack);
    w.u32(t.level);
    w.u64(t.level_hash);
    w.u8(t.mode);
    w.u8(t.players);
    for (const std::string &n : t.names)
        w.text(n);
    w.u8(t.switches);
    w.u32(t.seed);
    for (int32_t s : t.start_totals)
        w.u32((uint32_t)s);
    w.u8(t.start_speedrun_set);
    w.u8(t.start_restart);
    w.u8(t.start_begin);

    // Input as runs of equal ticks: held keys repeat for many ticks.
    w.u32((uint32_t)t.ticks.size());
    std::vector<std::pair<unsigned, size_t>> runs;  // length, first tick
    for (size_t i = 0; i < t.ticks.size();) {
        size_t j = i + 1;
        // A run's length is stored in 16 bits, so a longer stretch is split: 70000 equal ticks
        // become runs of 65535 and 4465.
        while (j < t.ticks.size() && j - i < 65535 && t.ticks[j] == t.ticks[i])
            j++;
        runs.push_back({(unsigned)(j - i), i});
        i = j;
    }
    w.u32((uint32_t)runs.size());
    for (const auto &r : runs) {
        w.u16(r.first);
        w.record(t.ticks[r.second]);
    }
    w.u32((uint32_t)t.checkpoints.size());
    for (const tape_checkpoint &c : t.checkpoints) {
        w.u32(c.tick);
        w.u64(c.checksum);
    }
    w.u8(t.end_reason);
    w.u8(t.end_begin);
    for (const tape_player_end &e : t.ends) {
        w.u32((uint32_t)e.score);
        w.u32((uint32_t)e.total_score);
        w.u8(e.success);
    }
    w.u64(t.end_checksum);
    // The hash is computed before its own bytes are appended, so it covers everything from the
    // magic to the end checksum. Anything written after it would break the decoder, which looks
    // for it in the last eight bytes.
    w.u64(hash_bytes(HASH_SEED, w.out.data(), w.out.size()));
    return w.out;
}

// Everything is decoded into a local tape that is moved to out only after the last check, so a
// refused file leaves the caller's tape as it was. The checksum is compared last, which lets a
// malformed field report its own reason first.
int tape_decode(const unsigned char *bytes, size_t n, tape *out, std::string *why)
{
    auto refuse = [&](const char *reason) {
        if (why)
            *why = reason;
        return 0;
    };
    if (n == 0)
        return refuse("empty");
    if (n < 8 || memcmp(bytes, TAPE_MAGIC, 8) != 0)
        return refuse("not a tape (wrong magic)");
    // Magic and trailing hash need 16 bytes; without this test the unsigned subtraction below
    // would wrap to a huge size.
    if (n < 8 + 8)
        return refuse("truncated");
    reader r(bytes + 8, n - 8 - 8);
    unsigned version = r.u16();
    if (version > TAPE_VERSION)
        return refuse("made by a newer version of the game");
    if (version == 0)
        return refuse("an unknown version 0");
    const unsigned flags = r.u16();  // none are defined yet
    if (!r.failed() && flags != 0)
        return refuse("unknown flags (made by a newer version of the game?)");
    tape t;
    t.checksum_version = (uint8_t)version;
    t.mappack = r.str(100);
    t.level = r.u32();
    t.level_hash = r.u64();
    t.mode = (uint8_t)r.u8();
    t.players = (uint8_t)r.u8();
    for (std::string &name : t.names)
        name = r.str(63);
    t.switches = (uint8_t)r.u8();
    t.seed = r.u32();
    for (int32_t &s : t.start_totals)
        s = (int32_t)r.u32();
    t.start_speedrun_set = (uint8_t)r.u8();
    t.start_restart = (uint8_t)r.u8();
    t.start_begin = (uint8_t)r.u8();
    if (!r.failed()) {
        // The empty test must come first, since the last one looks at the first character.
        // Refusing slashes and a leading dot keeps the name a single, visible path component.
        if (t.mappack.empty() || t.mappack.find('/') != std::string::npos || t.mappack[0] == '.')
            r.fail("a bad mappack name");
        if (t.level < 1 || t.level > 100000)
            r.fail("a bad level number");
        if (t.mode > 4)
            r.fail("a bad game mode");
        if (t.players < 1 || t.players > PLAYERS_MAX)
            r.fail("a bad number of players");
        // The known switches fill bits 0 to 5, so a value of 64 or more is refused.
        if ((t.switches & ~(TAPE_CHEATS | TAPE_GODMODE | TAPE_COMPUTER_SEATS)) != 0 || t.start_speedrun_set > 1 ||
            t.start_restart > 1 || t.start_begin > 1)
            r.fail("bad switches");
    }

    uint32_t ticks = r.u32();
    uint32_t runs = r.u32();
    if (!r.failed() && ticks > ticks_max)
        r.fail("an absurd number of ticks");
    // Each run covers at least one tick and takes 15 bytes with four players, so 10 runs need 150
    // bytes left. The count is widened before multiplying so that the product does not wrap at 32
    // bits.
    if (!r.failed() && (runs > ticks || (size_t)runs * (2 + record_bytes) > r.left()))
        r.fail(runs > ticks ? "more input runs than ticks" : "truncated");
    // Reserved only once the count has passed the ticks_max test, so a damaged count cannot ask
    // for gigabytes.
    if (!r.failed())
        t.ticks.reserve(ticks);
    for (uint32_t i = 0; i < runs && !r.failed(); i++) {
        unsigned len = r.u16();
        tick_input in;
        r.record(&in);
        if (r.failed())
            break;
        // Tested before the insert, so the list never outgrows the declared count. With 100 ticks,
        // runs of 60 and 50 stop here at 110, while 60 and 30 pass and fail after the loop at 90.
        if (len == 0 || t.ticks.size() + len > ticks) {
            r.fail("input runs that do not add up to the ticks");
            break;
        }
        if (!input_valid(in)) {
            r.fail("an input record out of range");
            break;
        }
        t.ticks.insert(t.ticks.end(), len, in);
    }
    if (!r.failed() && t.ticks.size() != ticks)
        r.fail("input runs that do not add up to the ticks");

    uint32_t checkpoints = r.u32();
    // A checkpoint is 12 bytes, a 4-byte tick and an 8-byte checksum. 120 ticks allow at most 120
    // / 50 + 1 = 3 of them.
    if (!r.failed() && ((size_t)checkpoints * 12 > r.left() || checkpoints > ticks / TAPE_CHECKPOINT_TICKS + 1))
        r.fail("an absurd number of checkpoints");
    for (uint32_t i = 0; i < checkpoints && !r.failed(); i++) {
        tape_checkpoint c;
        c.tick = r.u32();
        c.checksum = r.u64();
        // Ticks must rise strictly from 1 up to the tape's length. A bad checkpoint is still
        // appended, but the failure ends the loop and the local tape is dropped.
        if (c.tick == 0 || c.tick > ticks || (!t.checkpoints.empty() && c.tick <= t.checkpoints.back().tick))
            r.fail("checkpoints out of order");
        t.checkpoints.push_back(c);
    }
    t.end_reason = (uint8_t)r.u8();
    t.end_begin = (uint8_t)r.u8();
    for (tape_player_end &e : t.ends) {
        e.score = (int32_t)r.u32();
        e.total_score = (int32_t)r.u32();
        e.success = (uint8_t)r.u8();
    }
    t.end_checksum = r.u64();
    // TAPE_END_NONE is below the accepted range, so a tape marked as still running does not
    // decode.
    if (!r.failed() && (t.end_reason < TAPE_END_EXIT || t.end_reason > TAPE_END_LAST || t.end_begin > 1))
        r.fail("a bad end");
    if (!r.failed() && r.left() != 0)
        r.fail("bytes after the end");
    if (r.failed())
        return refuse(r.why);
    // The reader was given only the body, so the stored hash is put together here, lowest byte
    // first: bytes 1, 2 and six zeros make 513.
    uint64_t sum = 0;
    for (int i = 0; i < 8; i++)
        sum |= (uint64_t)bytes[n - 8 + i] << (8 * i);
    if (sum != hash_bytes(HASH_SEED, bytes, n - 8))
        return refuse("damaged (its checksum does not match)");
    *out = std::move(t);
    return 1;
}

// Reads a whole file of at most max bytes.
static int read_file(const char *path, size_t max, std::vector<unsigned char> *out, std::string *why)
{
    file_read_status status;
    FILE *f = file_open_regular(path, &status);
    if (f == nullptr) {
        if (why)
            *why = status == FILE_READ_NOT_REGULAR && errno != EISDIR ? file_read_why(status) : strerror(errno);
        return 0;
    }
    out->clear();
    unsigned char buf[65536];
    size_t got;
    int ok = 1;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0) {
        // Checked before appending, so a file of exactly max bytes passes and out never holds more
        // than that.
        if (out->size() + got > max) {
            if (why)
                *why = "too large";
            ok = 0;
            break;
        }
        out->insert(out->end(), buf, buf + got);
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    // Skipped after "too large" so that reason stays.
    if (ok && ferror(f)) {
        if (why)
            *why = strerror(errno ? errno : EIO);
        ok = 0;
    }
    fclose(f);
    return ok;
}

int tape_read_file(const char *path, tape *out, std::string *why)
{
    std::vector<unsigned char> bytes;
    if (!read_file(path, TAPE_FILE_MAX, &bytes, why))
        return 0;
    return tape_decode(bytes.data(), bytes.size(), out, why);
}

// Success is 0 here, the reverse of the reading functions, which return 1.
int tape_write_file(const char *path, const tape &t)
{
    std::vector<unsigned char> bytes = tape_encode(t);
    return utils_write_file_atomic(path, bytes.data(), bytes.size());
}

// Leaves hash untouched on failure.
int tape_hash_file(const char *path, uint64_t *hash, std::string *why)
{
    std::vector<unsigned char> bytes;
    if (!read_file(path, 64u * 1024u * 1024u, &bytes, why))
        return 0;
    *hash = hash_bytes(HASH_SEED, bytes.data(), bytes.size());
    return 1;
}
