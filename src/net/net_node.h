// One machine of a network game, without sockets or clocks: the lobby
// (who is there, the host's choice, the start handshake) and the lockstep
// of the ticks. Packets come in through receive, go out through the
// outbox; the time is whatever the caller says, so tests run it on a
// clock of their own.
//
// The host (machine 0) is the one truth of the game: every machine sends
// its seats' records for tick t + delay; the host puts the records of all
// seats for a tick together into a frame once they are all in and sends
// the frame to everyone; tick t runs on every machine with frame t. The
// records and frames travel unreliably, each packet repeating everything
// the other side has not yet acknowledged, so a lost packet costs only
// the time until the next one.
#ifndef KORVADEL_NET_NODE_H
#define KORVADEL_NET_NODE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/net_packet.h"

#define NET_SILENCE_MS 5000   // a machine silent this long has left
#define NET_STUCK_MS 10000    // a joiner that gets no frame for this long gives up
#define NET_DIAL_MS 4000      // a joiner whose connection does not open in this long gives up
#define NET_RESEND_MS 30      // unacknowledged ticks are sent again this often
#define NET_BEAT_MS 100       // a packet at least this often while a game runs
#define NET_SUM_TICKS 10      // world checksums are compared every this many ticks
#define NET_RING 256          // ticks of records and frames kept
#define NET_REJOIN_MS 30000   // a machine that dropped out of a game may come back this long

enum net_phase {
    NET_PHASE_IDLE = 0,
    NET_PHASE_CONNECTING,  // joiner: waiting for the host's welcome
    NET_PHASE_LOBBY,
    NET_PHASE_STARTING,    // host: START sent, waiting for every joiner's accept
    NET_PHASE_PLAYING,
    NET_PHASE_ENDED,       // the game ended (message says why); the game thread has to leave
    NET_PHASE_CLOSED,      // no connection any more (refused, the host left)
};

struct net_out {
    int peer;  // the host: the joiner's machine number; a joiner: 0, the host
    std::vector<unsigned char> bytes;
    bool reliable;
    bool disconnect_after;  // the connection ends once this is sent
};

// Packets dropped, by why.
struct net_counts {
    unsigned malformed = 0;   // did not decode
    unsigned forged = 0;      // claimed another sender, seats or game
    unsigned unexpected = 0;  // a message the phase has no use for
    unsigned repeated = 0;    // ticks that had already arrived
    unsigned out_of_window = 0;
    unsigned total() const { return malformed + forged + unexpected + out_of_window; }
};

class net_node {
public:
    // Can this machine play the levels of a start (a joiner: are they the
    // host's)? 1, or 0 and the reason.
    std::function<int(const net_start &, std::string *why)> check_start;

    void host_open(const net_machine_info &me, const std::string &version);
    // target names the host as the joiner typed it ("ADDRESS:PORT"), for
    // the message when nobody answers there.
    void join_open(const net_machine_info &me, const std::string &version, const std::string &target = "THE HOST");
    // A spectator: joins like a joiner but plays no seat; it gets the game's
    // start and every frame (from the first, when it comes into a running
    // game), plays them as they come and shows every view.
    void watch_open(const std::string &name, const std::string &version, const std::string &target = "THE HOST");

    // The connection to peer came up / went away.
    void peer_connected(int peer, uint32_t now);
    void peer_lost(int peer, uint32_t now);
    // A packet from peer.
    void receive(int peer, const unsigned char *bytes, size_t n, uint32_t now);
    // Resends, beats and the silence rule; call it often.
    void pump(uint32_t now);
    std::vector<net_out> take_outbox();

    // The host's lobby: the choice shown to the joiners and the round trips.
    void set_choice(const std::string &mappack, int mode, int level, int levels);
    void set_rtt(int peer, int ms);
    // Starts the game of s (the host fills seats, names and machines in);
    // 0 and why when it cannot (nobody joined, too many players).
    int start(net_start s, uint32_t now, std::string *why);
    // The input delay for the round trips the host has measured.
    static int delay_for(int rtt_ms, int tick_ms);

    // The game: local records for tick t (the machine's seats in order),
    // the host's freeze bits, a command. t runs from 0 up without a gap.
    void submit(uint32_t t, const input_record *local, uint8_t frozen, uint8_t command);
    // 1 and the frame when tick t's frame is here.
    int frame(uint32_t t, tick_input *out, uint8_t *command, uint8_t *by);
    // The same without taking it (a look ahead): nothing changes.
    int peek_frame(uint32_t t, tick_input *out) const;
    // This machine's own records of tick t, at their seats, once submitted.
    int own_input(uint32_t t, tick_input *out) const;
    // The world checksum before tick t ran.
    void report_checksum(uint32_t t, uint64_t sum);
    // The game thread has left the game: back to the lobby.
    void game_finished(uint32_t now);
    // The host: call a start off / close the lobby (the joiners are told).
    void cancel_start();
    void close();
    // The connection under this machine ended for a reason told from
    // outside (a lobby server's refusal, the server gone): said, and closed.
    void closed_by(const std::string &text);

    net_phase phase() const { return phase_; }
    bool is_host() const { return host_; }
    bool watching() const { return watching_; }
    // The host: the spectators there now, and how many of their world
    // checksums it has compared and found equal to its own.
    int watchers() const;
    unsigned watcher_sums_same() const { return watch_sums_same_; }
    uint8_t me() const { return me_; }
    const std::string &message() const { return message_; }
    void clear_message() { message_.clear(); }
    // A line to show over the running game (who dropped, who is back), and
    // when it came; "" when none.
    const std::string &notice() const { return notice_; }
    uint32_t notice_at() const { return notice_at_; }
    const net_machine_info &machine(int m) const { return machines_[m & 3]; }
    bool present(int m) const { return m >= 0 && m < NET_MACHINES_MAX && !machines_[m].name.empty(); }
    int players_total() const;
    const std::string &mappack() const { return mappack_; }
    int mode() const { return mode_; }
    int level() const { return level_; }
    int levels() const { return levels_; }
    const net_start &game() const { return start_; }
    // Whom tick t waits for (a machine number, or NET_NOBODY).
    uint8_t waiting_on(uint32_t t) const;
    const net_counts &counts() const { return counts_; }
    // The local seats of the running game, in order.
    int local_seats(uint8_t *seats) const;

private:
    struct slot_input {
        uint32_t tick = UINT32_MAX;
        input_record records[PLAYERS_MAX] = {};
        uint8_t have = 0;  // machines whose records are in
        uint8_t command[NET_MACHINES_MAX] = {};
        uint8_t frozen = 0;
    };
    struct slot_frame {
        uint32_t tick = UINT32_MAX;
        tick_input in = {};
        uint8_t command = 0;
        uint8_t by = 0;
    };
    struct peer_state {
        bool connected = false;
        uint32_t heard = 0;         // when the last good packet came
        uint32_t progress = 0;      // when it last sent something new
        uint32_t next = 0;          // host: its inputs below this are all in
        uint32_t acked = 0;         // frames (host) / inputs (joiner) it has below this
        uint32_t sent = 0;          // when the window last went out
        bool accepted = false;
        bool has_sum = false;
        uint32_t sum_tick = 0;
        uint64_t sum = 0;
    };

    void reopen(bool host, const net_machine_info &me, const std::string &version);
    void send(int peer, const net_msg &m, bool reliable, bool disconnect_after = false);
    void broadcast_lobby();
    void refuse(int peer, int reason, const std::string &text);
    void end_game(int reason, int who, uint32_t tick, const std::string &text);
    void lost(int peer, uint32_t now);
    void begin_game(const net_start &s, uint32_t now);
    void compose(uint32_t now);
    // The ticks from acked up to end a packet carries: sets its first and
    // count, returns the first.
    static uint32_t window(net_msg *m, uint32_t acked, uint32_t end);
    void send_frames(int peer, uint32_t now);
    void send_inputs(uint32_t now);
    void compare_sums();
    void pump_host(uint32_t now);
    void pump_join(uint32_t now);
    void on_host_packet(int peer, const net_msg &m, uint32_t now);
    void on_join_packet(const net_msg &m, uint32_t now);
    void on_start(const net_start &s, uint32_t now);
    void tell_all(const std::string &text, uint32_t now);
    bool needed(int m, uint32_t t) const;
    void rejoin(int peer, const net_machine_info &who, uint32_t now);
    void on_watcher_packet(int peer, const net_msg &m, uint32_t now);
    void start_watcher(int peer);
    void send_seen(uint32_t now);
    void compare_watcher_sums();
    bool watched_by(int peer) const
    {
        return host_ && is_watcher(peer) && !watcher_names_[peer - NET_MACHINES_MAX].empty();
    }
    static bool is_watcher(int peer) { return peer >= NET_MACHINES_MAX && peer < NET_PEERS_MAX; }
    std::string name_of(int m) const;

    bool host_ = false;
    bool watching_ = false;         // this machine only watches
    uint32_t seen_told_ = 0;        // spectator: the frames it last told the host it has
    uint32_t seen_sum_told_ = 0;
    net_machine_info self_;
    uint32_t now_ = 0;
    uint32_t opened_ = 0;
    bool dialing_ = false;          // joiner: opened_ is when it began to dial
    std::string target_;
    uint32_t lobby_sent_ = 0;
    bool asking_ = false;
    uint32_t asking_since_ = 0;
    uint32_t consumed_ = 0;         // the game thread asked for frames below this
    uint8_t game_mask_ = 0;         // machines playing the running game
    bool own_sum_has_ = false;      // joiner: its latest checksum, sent with the inputs
    uint32_t own_sum_last_tick_ = 0;
    uint64_t own_sum_last_ = 0;
    uint32_t compared_[NET_MACHINES_MAX] = {};
    net_phase phase_ = NET_PHASE_IDLE;
    uint8_t me_ = 0;
    std::string version_;
    net_machine_info machines_[NET_MACHINES_MAX];
    peer_state peers_[NET_PEERS_MAX];
    std::string watcher_names_[NET_WATCHERS_MAX];  // host: the spectators ("" for none), peers 4 and up
    uint32_t compared_watch_[NET_WATCHERS_MAX] = {};
    unsigned watch_sums_same_ = 0;  // host: spectators' checksums found equal to its own
    std::string message_;
    std::vector<net_out> outbox_;
    net_counts counts_;
    // The lobby's choice.
    std::string mappack_;
    int mode_ = 0, level_ = 1, levels_ = 0;
    int rtt_[NET_MACHINES_MAX] = {};
    uint32_t games_ = 0;
    // The game.
    net_start start_;
    bool pending_start_ = false;
    net_start pending_;
    slot_input inputs_[NET_RING];   // host: the records of every machine
    slot_frame frames_[NET_RING];
    uint32_t composed_ = 0;         // host: frames below this are made; joiner: have arrived
    uint32_t submitted_ = 0;        // local ticks below this are submitted
    uint8_t waiting_ = NET_NOBODY;  // joiner: whom the host said it waits for
    uint32_t started_at_ = 0;
    uint32_t own_sum_tick_[64] = {};
    uint64_t own_sum_[64] = {};
    bool own_sum_set_[64] = {};
    // Machines that dropped out of the running game: since when, and below
    // which tick the host fills each machine's records itself (nothing held).
    uint8_t away_mask_ = 0;
    uint32_t away_since_[NET_MACHINES_MAX] = {};
    uint32_t filled_below_[NET_MACHINES_MAX] = {};
    std::vector<slot_frame> history_;  // host: every frame of the game, for a machine coming back
    uint32_t resume_below_ = 0;        // joiner: frames below this carry no records of its own
    std::string notice_;
    uint32_t notice_at_ = 0;
};

#endif
