// The extra settings: the table's checks, a table of file lines and what
// each gives, bounded reading of hostile files, saves that keep the lines
// they do not know, and the atomic save.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/extras.h"
#include "engine/utils.h"
#include "support/test_dirs.h"

namespace {

// Checks settings that are described by a table: the table's own faults, then a store that loads,
// changes and saves the values. Most tests share one store over a four-row table and reach its
// rows through typed handles. load() passes text through a scratch file and returns stderr,
// values() puts the four settings on one line, and lines_of() counts messages. The store also
// remembers the lines of the file it read for the next save, so a test that compares values or
// saved text first loads, resets or sets what it needs.
const char *const colours[] = {"red", "green", "blue"};

// The settings every case here reads, in a store of their own.
const extras_spec test_table[] = {
    {"t_port", EXTRAS_INT, "PORT", 7000, 1024, 65535, nullptr, nullptr, EXTRAS_ON_NONE, 0, "P"},
    {"t_flag", EXTRAS_BOOL, "FLAG", 1, 0, 1, nullptr, nullptr, EXTRAS_ON_NONE, 0, "F"},
    {"t_colour", EXTRAS_ENUM, "COLOUR", 1, 0, 2, colours, nullptr, EXTRAS_ON_NONE, 0, "C"},
    {"t_host", EXTRAS_TEXT, "HOST", 0, 0, 20, nullptr, "localhost", EXTRAS_ON_NONE, 0, "H"},
};
// Each number is the row's index in test_table, so moving a row means changing its handle. The
// handle's type decides what get() returns, a number or a text.
constexpr extras_int t_port{0};
constexpr extras_bool t_flag{1};
constexpr extras_enum t_colour{2};
constexpr extras_text t_host{3};

// Shared by the tests below, so values last from one to the next. The 4 is the number of rows,
// which makes 0 to 3 the valid ids.
extras_store store(test_table, 4);

// The data directory's file, as the game names it in messages.
const char *file_path() { return utils_fullname(EXTRAS_FILE); }

// Loads `file` from a scratch data directory; what went to stderr.
std::string load(const std::string &file)
{
    // The directory lasts only for this call. The values stay in the store, so callers look at
    // them after the file has gone.
    scoped_data_dir dir;
    dir.write(EXTRAS_FILE, file);
    testing::internal::CaptureStderr();
    store.load(file_path());
    return testing::internal::GetCapturedStderr();
}

// A literal with the NUL bytes inside it.
template <size_t n>
std::string bytes(const char (&text)[n])
{
    // n counts the NUL that closes the literal, so n - 1 drops that one and keeps those inside:
    // "a\0b" has n = 4 and gives 3 bytes. Building the string from the pointer alone would stop at
    // the first NUL.
    return std::string(text, n - 1);
}

// Each message ends in a line feed, so this is the number of messages. A last piece without one is
// not counted.
int lines_of(const std::string &s)
{
    int n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

// The defaults give "7000 1 green localhost". The enum appears by name, so a case also checks that
// its number leads to the right name.
std::string values()
{
    return std::to_string(store.get(t_port)) + " " + std::to_string(store.get(t_flag)) + " " +
           store.enum_name(t_colour.id) + " " + store.get(t_host);
}

}  // namespace

TEST(ExtrasTable, EachFaultOfATableIsFound)
{
    // The space in the second name is what makes it a bad enum name.
    const char *const bad_names[] = {"ok", "not ok"};
    auto row = [](const char *key, extras_kind kind, int def, int min, int max) {
        return extras_spec{key, kind, "X", def, min, max, nullptr, nullptr, EXTRAS_ON_NONE, 0, "X"};
    };
    // A sound row that goes first in each pair, so the fault must be found at index 1. Its key
    // "fine" is also what the duplicate row repeats.
    extras_spec good = row("fine", EXTRAS_INT, 1, 0, 5);
    // Kept in a variable because the row stores only the pointer; a temporary string would be gone
    // before the check reads the key.
    std::string long_key(EXTRAS_KEY_MAX + 1, 'k');
    struct fault_case {
        extras_spec spec;
        const char *fault;  // a part of what the check says
    } cases[] = {
        {row("Bad Key", EXTRAS_INT, 0, 0, 1), "a key of other characters"},
        {row("", EXTRAS_INT, 0, 0, 1), "a key of other characters"},
        {row(long_key.c_str(), EXTRAS_INT, 0, 0, 1), "too long"},
        {row("fine", EXTRAS_BOOL, 0, 0, 1), "the same key twice"},
        {row("backwards", EXTRAS_INT, 0, 5, 1), "bounds backwards"},
        {row("outside", EXTRAS_INT, 500, 0, 100), "a default outside them"},
        {row("flag", EXTRAS_BOOL, 0, 0, 2), "a bool's bounds"},
        {{"txt", EXTRAS_TEXT, "X", 0, 0, 3, nullptr, "toolong", EXTRAS_ON_NONE, 0, "X"}, "a text default longer"},
        {{"txt", EXTRAS_TEXT, "X", 0, 0, EXTRAS_TEXT_MAX + 1, nullptr, "", EXTRAS_ON_NONE, 0, "X"}, "too long"},
        {{"choice", EXTRAS_ENUM, "X", 0, 0, 1, bad_names, nullptr, EXTRAS_ON_NONE, 0, "X"}, "an enum name"},
        {{"choice", EXTRAS_ENUM, "X", 0, 0, 1, nullptr, nullptr, EXTRAS_ON_NONE, 0, "X"}, "without its names"},
        {{"nohelp", EXTRAS_INT, "X", 0, 0, 1, nullptr, nullptr, EXTRAS_ON_NONE, 0, nullptr}, "no label or help"},
    };
    for (const fault_case &c : cases) {
        SCOPED_TRACE(c.fault);
        // A pair is needed since one of the faults, the repeated key, shows only against an
        // earlier row.
        extras_spec two[] = {good, c.spec};
        int at = -1;
        const char *fault = extras_table_fault(two, 2, &at);
        ASSERT_NE(fault, nullptr);
        EXPECT_NE(std::string(fault).find(c.fault), std::string::npos) << fault;
        EXPECT_EQ(at, 1);
    }
    // Both rows are valid alone; only the shared screen and row number make a fault. The null
    // passed for the index shows that a caller need not ask for it.
    extras_spec a = good, b = row("other", EXTRAS_INT, 0, 0, 1);
    a.screen = b.screen = EXTRAS_ON_DISPLAY;
    a.row = b.row = 2;
    extras_spec same_row[] = {a, b};
    EXPECT_STREQ(extras_table_fault(same_row, 2, nullptr), "two settings on one screen row");
    a.screen = b.screen = EXTRAS_ON_KEYS;
    // The rows are copied into a new array, since the change to a and b does not reach the copies
    // in same_row.
    extras_spec key_rows[] = {a, b};
    EXPECT_EQ(extras_table_fault(key_rows, 2, nullptr), nullptr) << "each player's keys have the same rows";
    extras_spec sound[] = {good, row("other", EXTRAS_BOOL, 1, 0, 1)};
    EXPECT_EQ(extras_table_fault(sound, 2, nullptr), nullptr);
    // The game's table (checked when it compiles too, but for the
    // sanitizers' build).
    int at = -1;
    const char *fault = extras_table_fault(extras_table, extras_table_size, &at);
    // The index is -1 until a faulty row is found, so the message falls back to row 0 and does not
    // read before the table.
    EXPECT_EQ(fault, nullptr) << fault << " at " << extras_table[at < 0 ? 0 : at].key;
}

// The families' handles reach a setting by its index: seat, pad, player and
// control must land on the key of that name.
TEST(ExtrasTable, FamilyHandlesNameTheirOwnKeys)
{
    // The order is the control index that player_control takes, so it must match the order of the
    // keys in the game's table.
    static const char *const controls[] = {"up", "right", "down", "left", "dig", "previous_item", "next_item"};
    char key[64];
    // Handles count from 0 and keys from 1: seat 0 is computer_p1, and player_control(1, 2) is
    // player2_down.
    for (int p = 0; p < 4; p++) {
        snprintf(key, sizeof key, "computer_p%d", p + 1);
        EXPECT_STREQ(extras_key_of(setting::computer_seat.at(p).id), key);
        for (int c = 0; c < 7; c++) {
            snprintf(key, sizeof key, "player%d_%s", p + 1, controls[c]);
            EXPECT_STREQ(extras_key_of(setting::player_control(p, c).id), key);
        }
    }
    for (int pad = 0; pad < 8; pad++) {
        snprintf(key, sizeof key, "pad%d_player", pad + 1);
        EXPECT_STREQ(extras_key_of(setting::pad_player.at(pad).id), key);
    }
    EXPECT_EQ(setting::pad_player.at(8).id, setting::pad_player.at(0).id) << "outside the family: its first";
    EXPECT_EQ(extras_on_row(EXTRAS_ON_DISPLAY, 1), setting::smooth_motion.id);
    EXPECT_EQ(extras_on_row(EXTRAS_ON_EXTRAS, 1), setting::style.id);
    EXPECT_EQ(extras_on_row(EXTRAS_ON_EXTRAS, 3), setting::audio.id);
    // An empty screen row gives -1, because 0 is a valid id.
    EXPECT_EQ(extras_on_row(EXTRAS_ON_EXTRAS, 0), -1);
}

TEST(ExtrasStore, AnIdOutsideTheTableGivesNothing)
{
    store.reset();
    EXPECT_EQ(store.find("t_nothing"), -1);
    EXPECT_EQ(store.find("t_colour"), t_colour.id);
    EXPECT_EQ(store.value(-1), 0);
    // 4 is the first id past the table; together with -1 it tests both ends of the range.
    EXPECT_EQ(store.value(4), 0);
    // The answer is an empty string and not a null, so the result can be printed or compared
    // without a check.
    EXPECT_STREQ(store.text(-1), "");
    EXPECT_EQ(store.set_value(-1, 1), -1);
    EXPECT_EQ(store.set_value(t_host.id, 1), -1) << "a text takes no number";
    EXPECT_STREQ(store.text(t_port.id), "") << "an int has no text";
}

TEST(ExtrasFile, NoFileGivesTheDefaultsAndWritesNothing)
{
    scoped_data_dir dir;
    // The 2000 must be gone after the load: a load starts from the defaults even when there is no
    // file.
    store.set(t_port, 2000);
    testing::internal::CaptureStderr();
    store.load(file_path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(values(), "7000 1 green localhost");
    EXPECT_FALSE(dir.exists(EXTRAS_FILE));
}

// A refused line leaves the value that stood before it. With t_port=1, 2 and 3000 the first two
// are below 1024 and give a message each, and the third is taken: 3000 and two messages. In
// t_flag=0 followed by t_flag=yess the 0 stays.
TEST(ExtrasFile, EachLineGivesItsValueOrOneMessage)
{
    struct line_case {
        const char *file;
        const char *values;   // after loading
        int messages;         // lines on stderr
        const char *message;  // a part of the message, or ""
    } cases[] = {
        {"t_port=9000\nt_flag=off\nt_colour=blue\nt_host=example.org\n", "9000 0 blue example.org", 0, ""},
        {"  t_port = 1024 \r\n\r\n# a comment\nt_flag=YES\n", "1024 1 green localhost", 0, ""},
        {"t_port=1\nt_port=2\nt_port=3000\n", "3000 1 green localhost", 2, "out of range 't_port=1'"},
        {"t_port=65536\n", "7000 1 green localhost", 1, ":1: out of range"},
        {"t_port=12ab\n", "7000 1 green localhost", 1, "not a number"},
        {"t_port=\n", "7000 1 green localhost", 1, "not a number"},
        {"t_port=99999999999999999999\n", "7000 1 green localhost", 1, "not a number"},
        {"t_flag=maybe\n", "7000 1 green localhost", 1, "not on or off 't_flag=maybe'"},
        {"t_flag=0\nt_colour=RED\n", "7000 0 red localhost", 0, ""},
        {"t_colour=purple\n", "7000 1 green localhost", 1, "not one of the choices"},
        // Only a whole name counts: empty, cut short or run on is refused.
        {"t_flag=\nt_flag=of\nt_flag=offs\nt_flag=n\n", "7000 1 green localhost", 4, "not on or off 't_flag=of'"},
        {"t_flag=0\nt_flag=yess\n", "7000 0 green localhost", 1, "not on or off 't_flag=yess'"},
        {"t_colour=\nt_colour=r\nt_colour=blu\n", "7000 1 green localhost", 3, "not one of the choices 't_colour=r'"},
        {"t_colour=reddish\nt_colour=greenest\n", "7000 1 green localhost", 2, "'t_colour=reddish'"},
        {"t_host=a-name-longer-than-twenty\n", "7000 1 green localhost", 1, "text too long"},
        {"t_host=\x01\x02\n", "7000 1 green localhost", 1, "'t_host=\?\?'"},
        {"nonsense_key=1\nt_port=8000\n", "8000 1 green localhost", 1, ":1: unknown setting 'nonsense_key'"},
        {"just words\n", "7000 1 green localhost", 1, "no '=' in 'just words'"},
        {"t_port 8000\n", "7000 1 green localhost", 1, "no '='"},
    };
    for (const line_case &c : cases) {
        std::string err = load(c.file);
        SCOPED_TRACE(c.file);
        EXPECT_EQ(values(), c.values);
        EXPECT_EQ(lines_of(err), c.messages) << err;
        // Rows without a message have "" here, which is found in any text; for those the count of
        // 0 does the checking.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        if (c.messages > 0) {
            EXPECT_NE(err.find(std::string("data/") + EXTRAS_FILE), std::string::npos) << "names the file";
        }
    }
}

TEST(ExtrasFile, ALongLineIsReportedOnceAndTheNextLineStillCounts)
{
    // The excess of the first line has to be skipped up to its line feed, or its remains would be
    // read as further lines and t_port would be missed.
    std::string file = "t_host=" + std::string(30000, 'x') + "\nt_port=8080\n";
    // A line that fills the line buffer exactly is read as a line.
    file += "t_host=" + std::string(EXTRAS_LINE_MAX - 7, 'y') + "\n";
    std::string err = load(file);
    EXPECT_EQ(store.get(t_port), 8080);
    EXPECT_EQ(lines_of(err), 2) << err;
    EXPECT_NE(err.find(":1: line too long 't_host=xxx"), std::string::npos) << err;
    // "t_host=" has 7 characters, so this line has exactly EXTRAS_LINE_MAX. It gets past the
    // length check and is refused only by the setting's own limit of 20.
    EXPECT_NE(err.find(":3: text too long"), std::string::npos) << err;
    EXPECT_LT(err.size(), 300u) << "lines are not echoed whole";
}

TEST(ExtrasFile, AHugeLineEndsTheReadingWithTwoMessages)
{
    // The size limit falls inside the second line, so two things are reported: the line is too
    // long and the rest of the file is ignored. The flag after it keeps its default.
    std::string err = load("t_port=8000\nt_host=" + std::string(5 * 1000 * 1000, 'x') + "\nt_flag=off\n");
    EXPECT_EQ(store.get(t_port), 8000);
    EXPECT_EQ(store.get(t_flag), 1) << "nothing past the size limit is read";
    EXPECT_EQ(lines_of(err), 2) << err;
    EXPECT_NE(err.find(":2: line too long"), std::string::npos) << err;
    EXPECT_NE(err.find("the rest is ignored"), std::string::npos) << err;
}

TEST(ExtrasFile, ManyBadLinesGiveTenMessagesAndACount)
{
    std::string file;
    // Of 500 bad lines the first ten are reported and the other 490 only counted, which makes
    // eleven lines on stderr.
    for (int i = 0; i < 500; i++)
        file += "bad_key_" + std::to_string(i) + "=1\n";
    file += "t_flag=off\n";
    std::string err = load(file);
    EXPECT_EQ(lines_of(err), EXTRAS_MESSAGES_MAX + 1) << err.substr(0, 2000);
    EXPECT_NE(err.find("490 more bad lines skipped"), std::string::npos) << err.substr(err.size() - 200);
    // Holding back messages does not stop the reading: the good line after the 500 bad ones still
    // counts.
    EXPECT_EQ(store.get(t_flag), 0);
}

TEST(ExtrasFile, ReadingStopsAfterTheSizeLimit)
{
    std::string file;
    // Each comment line has 2 + 70 + 1 = 73 bytes and gives no message, so the one about the limit
    // must be the only one. Filling to twice the limit puts t_port well past it.
    while (file.size() < 2 * EXTRAS_FILE_MAX)
        file += "# " + std::string(70, '-') + "\n";
    file += "t_port=5000\n";
    std::string err = load(file);
    EXPECT_EQ(store.get(t_port), 7000) << "the line past the limit is not read";
    EXPECT_NE(err.find("the rest is ignored"), std::string::npos) << err;
    EXPECT_EQ(lines_of(err), 1);
}

TEST(ExtrasFile, SaveWritesEverySettingSortedAndLoadsBack)
{
    scoped_data_dir dir;
    // There is no file yet, so this load also clears any lines remembered from an earlier test.
    // Otherwise the save would put the settings in their old places and not in sorted order.
    store.load(file_path());
    store.set(t_port, 4000);
    // One step from the default green, number 1, gives blue, number 2.
    store.step(t_colour.id, 1);
    store.set(t_host, "HOST.LAN");
    ASSERT_EQ(store.save(file_path()), 0);
    std::string text = dir.read(EXTRAS_FILE);
    // The order is that of the keys, not of the table, where t_port comes first. The flag is saved
    // as a word, and the host keeps its capitals.
    EXPECT_NE(text.find("t_colour=blue\nt_flag=on\nt_host=HOST.LAN\nt_port=4000\n"), std::string::npos) << text;
    EXPECT_FALSE(dir.exists(std::string(EXTRAS_FILE) + ".tmp"));
    // Puts the defaults back, so the values checked at the end can only come from the file.
    store.reset();
    EXPECT_EQ(values(), "7000 1 green localhost");
    testing::internal::CaptureStderr();
    store.load(file_path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(values(), "4000 1 blue HOST.LAN");
}

TEST(ExtrasFile, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    scoped_data_dir dir;
    dir.write(EXTRAS_FILE, "t_port=6000\n");
    // The temporary file's name taken by a directory: the write cannot start.
    ASSERT_EQ(mkdir(dir.data_path(std::string(EXTRAS_FILE) + ".tmp").c_str(), 0755), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(store.save(file_path()), -1);
    std::string err = testing::internal::GetCapturedStderr();
    // The message names the settings file, not the temporary one that could not be made.
    EXPECT_EQ(err, std::string("Error writing data/") + EXTRAS_FILE + "\n");
    EXPECT_EQ(dir.read(EXTRAS_FILE), "t_port=6000\n");
}

// Stepping past an end depends on the kind: an int stays at its bound, while an enum goes round.
// Setting a value outside the bounds is refused with -1 and not moved to the nearest one.
TEST(ExtrasValues, StepAndSetKeepTheBounds)
{
    store.reset();
    int port = t_port.id, flag = t_flag.id, colour = t_colour.id;
    ASSERT_EQ(store.set(t_port, 65535), 0);
    store.step(port, 1);
    EXPECT_EQ(store.get(t_port), 65535) << "ints stop at their bounds";
    ASSERT_EQ(store.set(t_port, 1024), 0);
    store.step(port, -1);
    EXPECT_EQ(store.get(t_port), 1024);
    EXPECT_EQ(store.set(t_port, 80), -1);
    EXPECT_EQ(store.get(t_port), 1024) << "a refused value leaves the old one";
    store.step(flag, -1);
    EXPECT_EQ(store.get(t_flag), 0);
    store.step(flag, 1);
    EXPECT_EQ(store.get(t_flag), 1);
    // From green, number 1, two steps up go through blue, number 2, to red, number 0. The step
    // down after that goes back round to blue.
    store.step(colour, 1);
    store.step(colour, 1);
    EXPECT_STREQ(store.enum_name(t_colour.id), "red") << "enums wrap";
    store.step(colour, -1);
    EXPECT_STREQ(store.enum_name(t_colour.id), "blue");
    EXPECT_EQ(store.set(t_colour, 3), -1);
    // A line feed is refused because a value has one line in the file; the rest would be read back
    // as a line of its own.
    EXPECT_EQ(store.set(t_host, "two\nlines"), -1);
    EXPECT_EQ(store.set_text(t_port.id, "x"), -1);
    char shown[32];
    // Values are shown in capitals, ON and BLUE, while the file holds "on" and "blue".
    store.format_value(flag, shown, sizeof shown);
    EXPECT_STREQ(shown, "ON");
    store.format_value(colour, shown, sizeof shown);
    EXPECT_STREQ(shown, "BLUE");
}

TEST(ExtrasFile, AByteOrderMarkIsSkippedAndANulByteReported)
{
    struct mark_case {
        // A std::string, as a C string would end at the NUL byte that two of the rows are about.
        std::string file;
        const char *values;
        int messages;
        const char *message;
    } cases[] = {
        {"\xEF\xBB\xBFt_port=9000\nt_flag=off\n", "9000 0 green localhost", 0, ""},
        {bytes("t_port=9000\0t_flag=off\nt_colour=red\n"), "7000 1 red localhost", 1,
         ":1: a NUL byte in 't_port=9000?t_flag=off'"},
        {bytes("t_host=a\0b\n"), "7000 1 green localhost", 1, "a NUL byte in"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFt_port=9000\n", "7000 1 green localhost", 1, "unknown setting"},
    };
    // A NUL spoils its whole line: neither the port before it nor the flag after it is taken, the
    // message shows it as "?", and the next line counts again. Only one byte order mark is
    // skipped, so a second becomes part of the key and the setting is unknown.
    for (const mark_case &c : cases) {
        SCOPED_TRACE(c.message);
        std::string err = load(c.file);
        EXPECT_EQ(values(), c.values);
        EXPECT_EQ(lines_of(err), c.messages) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// A save brings the settings' lines up to date where they are and keeps
// every other line as it was: comments, blank lines, keys of another
// version, lines it could not read; the settings the file lacked follow.
TEST(ExtrasFile, SaveKeepsCommentsAndUnknownKeysInPlace)
{
    scoped_data_dir dir;
    // Holds what a save might damage: a CR LF ending, spaces round the "=", an unknown key, a line
    // without "=", the same setting twice, and a last line without its line feed.
    const std::string file = "# my settings\r\n"
                             "t_flag = off\n"
                             "\n"
                             "from_a_newer_version=42\n"
                             "just words\n"
                             "t_port=99\n"
                             "  # indented comment\n"
                             "t_port=1500";
    dir.write(EXTRAS_FILE, file);
    // The bad lines give messages here as expected; they are caught and dropped to keep them out
    // of the test's output.
    testing::internal::CaptureStderr();
    store.load(file_path());
    testing::internal::GetCapturedStderr();
    store.set(t_port, 2500);
    store.set(t_flag, 1);
    ASSERT_EQ(store.save(file_path()), 0);
    // Both t_port lines get the new value, even the 99 that the load refused, so whichever is read
    // last gives 2500. The last line gains a line feed before the two settings the file lacked are
    // added, in sorted order.
    const std::string want = "# my settings\r\n"
                             "t_flag=on\n"
                             "\n"
                             "from_a_newer_version=42\n"
                             "just words\n"
                             "t_port=2500\n"
                             "  # indented comment\n"
                             "t_port=2500\n"
                             "t_colour=green\n"
                             "t_host=localhost\n";
    EXPECT_EQ(dir.read(EXTRAS_FILE), want);
    // The first save added lines, and the store must count them as present now, or the second
    // would add them again.
    ASSERT_EQ(store.save(file_path()), 0) << "a second save";
    EXPECT_EQ(dir.read(EXTRAS_FILE), want) << "adds nothing twice";
    // A reset forgets the remembered lines as well as the values, so the comments and the unknown
    // key are gone from the next save.
    store.reset();
    ASSERT_EQ(store.save(file_path()), 0);
    EXPECT_EQ(dir.read(EXTRAS_FILE), "t_colour=green\nt_flag=on\nt_host=localhost\nt_port=7000\n")
        << "without a file read, every setting sorted";
}

// Neither a FIFO (no writer: an open for reading would wait) nor a device
// that never ends is read; each says so in one line and the defaults stay.
TEST(ExtrasFile, OnlyARegularFileIsRead)
{
    scoped_data_dir dir;
    // The full path goes straight to load(), so the messages must carry this path and not the
    // "data/" name seen elsewhere.
    const std::string path = dir.data_path(EXTRAS_FILE);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    // A value other than the default, so that 7000 afterwards shows the defaults were put back
    // although nothing was read.
    store.set(t_port, 2000);
    testing::internal::CaptureStderr();
    store.load(path.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, path + ": not a regular file, not read\n");
    EXPECT_EQ(values(), "7000 1 green localhost");
    // The name has to be free again before the next kind of file can be made under it.
    ASSERT_EQ(remove(path.c_str()), 0);
    // The link is followed, so it is the device behind it that gets judged. Reading /dev/zero
    // would go on without end and without a line feed.
    ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
    testing::internal::CaptureStderr();
    store.load(path.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), path + ": not a regular file, not read\n");
    ASSERT_EQ(remove(path.c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    testing::internal::CaptureStderr();
    store.load(path.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), path + ": not a regular file, not read\n");
}
