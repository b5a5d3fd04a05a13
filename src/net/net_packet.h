// The messages machines send each other in a network game, and their bytes.
// Every packet starts with the same five bytes: 'K' 'V', the protocol
// version, the message type and the sender's machine number. Readers trust
// nothing: a packet is taken only when its length, every count, every
// number and every text is inside its bounds and no byte is left over.
#ifndef KORVADEL_NET_PACKET_H
#define KORVADEL_NET_PACKET_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/player.h"
#include "engine/world_hash.h"

#define NET_PROTOCOL 2
#define NET_PACKET_MAX 2048     // bytes of the largest packet read or written
#define NET_MACHINES_MAX 4      // machine 0 hosts
#define NET_WATCHERS_MAX 8      // spectators of a game: they get everything and send no input
#define NET_PEERS_MAX (NET_MACHINES_MAX + NET_WATCHERS_MAX)  // spectators are peers 4 and up
#define NET_NAME_MAX 63         // a player's or machine's name on the wire
#define NET_TEXT_MAX 120        // a reason or message text
#define NET_VERSION_MAX 31      // the game's version text
#define NET_MAPPACK_MAX 100     // a mappack name
#define NET_WINDOW_MAX 32       // ticks one input or frame packet carries
#define NET_NOBODY 255          // "no machine" in a machine field
#define NET_SUM_VERSION WORLD_CHECKSUM_LATEST  // the world checksum the peers compare

enum net_msg_type {
    NET_HELLO = 1,    // joiner -> host: versions, its players
    NET_WELCOME = 2,  // host -> joiner: the machine number it got
    NET_REFUSE = 3,   // either way: why the sender will not go on; then it disconnects
    NET_LOBBY = 4,    // host -> all: the machines and the host's choice
    NET_START = 5,    // host -> all: the game that starts now
    NET_ACCEPT = 6,   // joiner -> host: it has the levels and is playing
    NET_INPUT = 7,    // joiner -> host: its seats' records for a run of ticks
    NET_FRAME = 8,    // host -> joiner: the whole input of a run of ticks
    NET_END = 9,      // host -> all: the game ends (someone left, out of step)
    NET_BEAT = 10,    // joiner -> host in the lobby: still here
    NET_NOTICE = 11,  // host -> all in a game: a line to show over it (who dropped, who is back)
    NET_WATCH = 12,   // spectator -> host: versions, its name; it watches and plays nothing
    NET_SEEN = 13,    // spectator -> host in a game: the frames it has, its latest world checksum
    NET_MSG_LAST = NET_SEEN
};

// The commands a tick can carry besides the records: the level keys and
// leaving for the lobby, resolved by the host so that every machine acts on
// them at the same tick. A higher value wins when two machines ask at once.
enum net_command {
    NET_CMD_NONE = 0,
    NET_CMD_F9 = 1,    // back a level
    NET_CMD_F10 = 2,   // on a level
    NET_CMD_F11 = 3,   // the level again
    NET_CMD_MENU = 4,  // everybody back to the lobby
    NET_CMD_LAST = NET_CMD_MENU
};

// Why a game or a connection ended (NET_END and NET_REFUSE).
enum net_reason {
    NET_REASON_LEFT = 1,       // a machine went silent or disconnected
    NET_REASON_DESYNC = 2,     // the world checksums differ
    NET_REASON_VERSION = 3,    // another protocol or game version
    NET_REASON_FULL = 4,       // no seats left
    NET_REASON_LEVEL = 5,      // the joiner's level files differ or are missing
    NET_REASON_RUNNING = 6,    // a game is running
    NET_REASON_CLOSED = 7,     // the host closed the lobby
    NET_REASON_CANCELLED = 8,  // the start was called off
    NET_REASON_LAST = NET_REASON_CANCELLED
};

// A machine and its local players, as the lobby shows it.
struct net_machine_info {
    std::string name;                  // the machine's name (its first player's)
    uint8_t players = 1;               // 1 to 4 local players
    std::string names[PLAYERS_MAX];    // their names
    uint16_t rtt_ms = 0;               // the host's last round trip to it (LOBBY)
};

// The game a START begins; every machine sets its game up from this alone.
struct net_start {
    uint32_t game = 0;         // counts the host's games; packets of other games are dropped
    std::string mappack;
    uint32_t level = 1;        // the first level played
    uint32_t levels = 0;       // levels in the mappack
    uint64_t level_hash = 0;   // the first level's file
    uint64_t pack_hash = 0;    // every level file of the mappack, in order
    uint8_t mode = 0;
    uint8_t switches = 0;      // tape_switch bits: cheats, god mode
    uint32_t seed = 0;         // the seeds of every level start derive from it
    uint8_t delay = 1;         // input delay in ticks, 1 to NET_DELAY_MAX
    uint8_t players = 1;       // seats in play
    uint8_t owner[PLAYERS_MAX] = {0, 0, 0, 0};  // the machine playing each seat
    std::string names[PLAYERS_MAX];
    std::string machine_names[NET_MACHINES_MAX];
    // A machine coming back into a running game: the ticks below this are
    // played from the host's frames alone (its seats held nothing there);
    // 0 for a start.
    uint32_t resume = 0;
    // 1: every machine runs ahead on its own input and plays ticks again
    // when a frame differs (net_mode rollback); 0: lockstep. The host's
    // choice, one for the whole game.
    uint8_t rollback = 0;
};
#define NET_DELAY_MAX 16

// A decoded message; the fields the type uses are set, the others stay at
// their defaults.
struct net_msg {
    uint8_t type = 0;
    uint8_t from = 0;  // the sender's machine number (the host is 0; spectators 4 and up)
    // HELLO, WATCH (only the name of hello)
    std::string version;
    net_machine_info hello;
    // WELCOME: the number the joiner got; INPUT, FRAME, END, ACCEPT, SEEN: the game.
    uint8_t machine = 0;
    uint32_t game = 0;
    // REFUSE, END
    uint8_t reason = 0;
    uint8_t who = NET_NOBODY;  // the machine the reason is about
    uint32_t tick = 0;
    std::string text;
    // LOBBY: the machines by number (an empty name: no machine there) and the choice
    net_machine_info machines[NET_MACHINES_MAX];
    std::string mappack;
    uint8_t mode = 0;
    uint32_t level = 1;
    uint32_t levels = 0;
    uint8_t starting = 0;  // a start is waiting for the joiners' answers
    // START
    net_start start;
    // INPUT and FRAME: ticks first .. first + count - 1
    uint32_t ack = 0;    // INPUT, SEEN: frames below this all arrived; FRAME: inputs below this
    uint32_t first = 0;
    uint8_t count = 0;
    uint8_t seats = 0;   // INPUT: the sender's seats, seat_of[0..seats-1]; FRAME: seats in play
    uint8_t seat_of[PLAYERS_MAX] = {0, 0, 0, 0};
    tick_input ticks[NET_WINDOW_MAX] = {};  // INPUT: only the sender's seats are filled
    uint8_t commands[NET_WINDOW_MAX] = {};
    uint8_t command_by[NET_WINDOW_MAX] = {};  // FRAME: who asked for the command
    // INPUT, SEEN: the sender's latest world checksum (of version NET_SUM_VERSION); FRAME: whom the host waits for
    uint8_t has_sum = 0;
    uint32_t sum_tick = 0;
    uint64_t sum = 0;
    uint8_t waiting_on = NET_NOBODY;
};

// The bytes of a message; empty when a field is out of its bounds (a bug
// of the sender, never sent).
std::vector<unsigned char> net_encode(const net_msg &m);

// Reads a packet; 0 and a short reason when it is malformed in any way.
int net_decode(const unsigned char *bytes, size_t n, net_msg *out, std::string *why);

// Printable ASCII without the characters the game font lacks.
int net_text_ok(const std::string &s, size_t max);

#endif
