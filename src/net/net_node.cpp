// One machine of a network game: what the host and the joiners share (opening,
// the outbox, lost connections, taking packets in, the game thread's side of
// the lockstep); see net_node.h. The host's side is in net_node_host.cpp, the
// joiner's in net_node_join.cpp.
#include "net/net_node.h"

#include <algorithm>

// Runs the part of a network game that host and joiner share, with the clock handed in as now. One
// of the open functions sets the role, peer_connected admits a connection, and receive checks a
// packet before the role's handler gets it. begin_game clears the tick rings; then submit files
// this machine's input, the host composes frames from the inputs, and frame hands them out by
// tick. Packets to be sent wait in the outbox until take_outbox, and pump drops connections that
// fell silent.
int net_node::delay_for(int rtt_ms, int tick_ms)
{
    if (tick_ms < 1)
        tick_ms = 1;
    if (rtt_ms < 0)
        rtt_ms = 0;
    // A record sent at tick t has to be back in a frame by tick t + d: one
    // round trip, and room for one lost packet sent again.
    int d = (rtt_ms + NET_RESEND_MS + 10 + tick_ms - 1) / tick_ms;
    // Adding tick_ms - 1 before the division rounds up: a wait of 101 ms at 20 ms a tick gives 120
    // / 20 = 6 ticks, not 5.
    return std::clamp(d, 1, NET_DELAY_MAX);
}

// The default node wipes the outbox, the connections and the last message as well, so whatever an
// open function sets has to come after this call.
void net_node::reopen(bool host, const net_machine_info &me, const std::string &version)
{
    // A fresh machine; only the check of the levels stays.
    auto check = check_start;
    *this = net_node();
    check_start = check;
    host_ = host;
    self_ = me;
    version_ = version;
}

void net_node::host_open(const net_machine_info &me, const std::string &version)
{
    reopen(true, me, version);
    phase_ = NET_PHASE_LOBBY;
    me_ = 0;
    machines_[0] = me;
}

void net_node::join_open(const net_machine_info &me, const std::string &version, const std::string &target)
{
    reopen(false, me, version);
    target_ = target;
    phase_ = NET_PHASE_CONNECTING;
    me_ = NET_NOBODY;
}

void net_node::watch_open(const std::string &name, const std::string &version, const std::string &target)
{
    net_machine_info me;
    me.name = name;
    me.players = 0;
    join_open(me, version, target);
    // join_open resets the whole node, so the flag can only be set after it.
    watching_ = true;
}

int net_node::watchers() const
{
    int n = 0;
    for (const std::string &w : watcher_names_)
        n += w.empty() ? 0 : 1;
    return n;
}

// The lobby's name comes first, then the one the start carried, so a machine whose lobby record is
// gone can still be named.
std::string net_node::name_of(int m) const
{
    if (m >= 0 && m < NET_MACHINES_MAX) {
        if (!machines_[m].name.empty())
            return machines_[m].name;
        if (!start_.machine_names[m].empty())
            return start_.machine_names[m];
    }
    return m == 0 ? "THE HOST" : "A MACHINE";
}

int net_node::players_total() const
{
    int n = 0;
    for (const net_machine_info &m : machines_)
        n += m.name.empty() ? 0 : m.players;
    return n;
}

// The seats come out in ascending order, and the array needs room for PLAYERS_MAX. With owners 0,
// 1, 0 machine 0 gets seats 0 and 2; submit pairs its local records with them in this order.
int net_node::local_seats(uint8_t *seats) const
{
    int n = 0;
    for (int s = 0; s < start_.players && s < PLAYERS_MAX; s++)
        if (start_.owner[s] == me_)
            seats[n++] = (uint8_t)s;
    return n;
}

void net_node::send(int peer, const net_msg &m0, bool reliable, bool disconnect_after)
{
    net_msg m = m0;
    m.from = me_ == NET_NOBODY ? 0 : me_;
    std::vector<unsigned char> bytes = net_encode(m);
    // A message that does not encode is dropped, and with it the wish to disconnect.
    if (bytes.empty())
        return;
    outbox_.push_back({peer, std::move(bytes), reliable, disconnect_after});
}

// Picks the run of ticks to send and returns its first. The test on end keeps the unsigned
// subtraction from wrapping early in a game, and acked must not be past end for the same reason.
// With acked 10 and end 15, well inside the ring, first is 10 and count 5 unless NET_WINDOW_MAX is
// smaller.
uint32_t net_node::window(net_msg *m, uint32_t acked, uint32_t end)
{
    // Everything the other side has not acknowledged, but never further
    // back than half the ring it keeps.
    const uint32_t first = std::max(acked, end > NET_RING / 2 ? end - NET_RING / 2 : 0);
    m->first = first;
    m->count = (uint8_t)std::min<uint32_t>(end - first, NET_WINDOW_MAX);
    return first;
}

std::vector<net_out> net_node::take_outbox()
{
    std::vector<net_out> out;
    out.swap(outbox_);
    return out;
}

void net_node::peer_connected(int peer, uint32_t now)
{
    now_ = now;
    if (peer < 0 || peer >= NET_PEERS_MAX)
        return;
    peers_[peer] = peer_state();
    peers_[peer].connected = true;
    // Without this the silence test in pump would measure from the slot's default time and could
    // drop the peer at once.
    peers_[peer].heard = now;
    if (!host_ && peer == 0) {
        opened_ = now;
        net_msg m;
        m.type = watching_ ? NET_WATCH : NET_HELLO;
        m.version = version_;
        m.hello = self_;
        send(0, m, true);
    }
}

void net_node::peer_lost(int peer, uint32_t now)
{
    now_ = now;
    if (peer >= 0 && peer < NET_PEERS_MAX && peers_[peer].connected) {
        lost(peer, now);
    } else if (!host_ && peer == 0 && phase_ == NET_PHASE_CONNECTING) {
        // The connection never opened: the network gave up on it.
        message_ = "NO ANSWER FROM " + target_;
        phase_ = NET_PHASE_CLOSED;
    }
}

void net_node::lost(int peer, uint32_t now)
{
    if (host_ && is_watcher(peer)) {
        // A spectator going takes nothing with it.
        peers_[peer] = peer_state();
        watcher_names_[peer - NET_MACHINES_MAX].clear();
        // An empty packet with the last flag set carries nothing but the request to close the
        // connection.
        outbox_.push_back({peer, {}, false, true});
        return;
    }
    // Both are read before the slot is reset, because the branches below need the state from
    // before the loss.
    const std::string name = name_of(peer);
    const bool was_there = present(peer);
    peers_[peer] = peer_state();
    if (host_ && was_there) {
        // Should it still hear, it learns why; then the connection goes.
        net_msg m;
        m.type = NET_REFUSE;
        m.reason = NET_REASON_LEFT;
        m.text = name_of(0) + " LOST THIS MACHINE FOR 5 SECONDS";
        send(peer, m, true, true);
    } else {
        outbox_.push_back({peer, {}, false, true});
    }
    if (!host_) {
        // The joiner's only connection is the host's: it says so, not a player's name.
        message_ = phase_ == NET_PHASE_CONNECTING ? "NO ANSWER FROM " + target_ : std::string("HOST LEFT");
        phase_ = phase_ == NET_PHASE_PLAYING ? NET_PHASE_ENDED : NET_PHASE_CLOSED;
        return;
    }
    // The machine's record is not cleared on this path, so its name is kept for a return.
    if (phase_ == NET_PHASE_PLAYING && was_there && (game_mask_ & (1u << peer))) {
        // It may come back: its players hold nothing meanwhile.
        away_mask_ |= (uint8_t)(1u << peer);
        away_since_[peer] = now;
        filled_below_[peer] = UINT32_MAX;
        tell_all(name + " DROPPED - WAITING " + std::to_string(NET_REJOIN_MS / 1000) + " S", now);
        compose(now);
        return;
    }
    machines_[peer] = net_machine_info();
    if (!was_there)
        return;
    if ((phase_ == NET_PHASE_PLAYING || phase_ == NET_PHASE_STARTING) && (game_mask_ & (1u << peer))) {
        end_game(NET_REASON_LEFT, peer, composed_, name + " LEFT");
        return;
    }
    message_ = name + " LEFT";
    if (phase_ == NET_PHASE_LOBBY)
        broadcast_lobby();
}

void net_node::refuse(int peer, int reason, const std::string &text)
{
    net_msg m;
    m.type = NET_REFUSE;
    m.reason = (uint8_t)reason;
    m.text = text.substr(0, NET_TEXT_MAX);
    send(peer, m, true, true);
    if (host_ && peer > 0 && peer < NET_MACHINES_MAX)
        machines_[peer] = net_machine_info();
    if (host_ && is_watcher(peer))
        watcher_names_[peer - NET_MACHINES_MAX].clear();
    // From here on receive counts the peer's packets as unexpected and pump no longer times it
    // out, while the queued refusal still goes out.
    peers_[peer].connected = false;
}

void net_node::close()
{
    if (host_) {
        for (int p = 1; p < NET_MACHINES_MAX; p++)
            if (present(p))
                refuse(p, NET_REASON_CLOSED, name_of(0) + " CLOSED THE GAME");
        for (int w = NET_MACHINES_MAX; w < NET_PEERS_MAX; w++)
            if (!watcher_names_[w - NET_MACHINES_MAX].empty())
                refuse(w, NET_REASON_CLOSED, name_of(0) + " CLOSED THE GAME");
    } else if (peers_[0].connected) {
        refuse(0, NET_REASON_LEFT, "LEFT");
    }
    phase_ = NET_PHASE_CLOSED;
}

void net_node::closed_by(const std::string &text)
{
    // Once the node is closed, a later cause no longer replaces the message that is there.
    if (phase_ == NET_PHASE_CLOSED || phase_ == NET_PHASE_IDLE)
        return;
    message_ = text;
    for (peer_state &p : peers_)
        p.connected = false;
    phase_ = phase_ == NET_PHASE_PLAYING ? NET_PHASE_ENDED : NET_PHASE_CLOSED;
}

void net_node::begin_game(const net_start &s, uint32_t now)
{
    start_ = s;
    for (slot_input &i : inputs_)
        i = slot_input();
    for (slot_frame &f : frames_)
        f = slot_frame();
    composed_ = submitted_ = consumed_ = 0;
    asking_ = false;
    waiting_ = NET_NOBODY;
    own_sum_has_ = false;
    for (bool &set : own_sum_set_)
        set = false;
    game_mask_ = 0;
    // One bit for each machine that owns a seat: owners 0, 0 and 2 give 1 | 4 = 5.
    for (int seat = 0; seat < s.players; seat++)
        game_mask_ |= (uint8_t)(1u << s.owner[seat]);
    away_mask_ = 0;
    for (uint32_t &f : filled_below_)
        f = 0;
    history_.clear();
    resume_below_ = 0;
    notice_.clear();
    for (int p = 0; p < NET_PEERS_MAX; p++) {
        peers_[p].next = peers_[p].acked = 0;
        peers_[p].sent = 0;
        peers_[p].progress = now;
        peers_[p].has_sum = false;
        if (p < NET_MACHINES_MAX)
            compared_[p] = 0;
    }
    started_at_ = now;
    phase_ = NET_PHASE_PLAYING;
}

void net_node::game_finished(uint32_t now)
{
    now_ = now;
    asking_ = false;
    if (phase_ == NET_PHASE_CLOSED || phase_ == NET_PHASE_IDLE)
        return;
    if (!host_ && !peers_[0].connected) {
        phase_ = NET_PHASE_CLOSED;
        return;
    }
    phase_ = NET_PHASE_LOBBY;
    if (host_) {
        broadcast_lobby();
    } else if (pending_start_) {
        // A start kept back until the last game was over is taken only now, after the phase is
        // back to lobby.
        pending_start_ = false;
        on_start(pending_, now);
    }
}

// ---------------------------------------------------------------------------
// Packets

void net_node::receive(int peer, const unsigned char *bytes, size_t n, uint32_t now)
{
    now_ = now;
    net_msg m;
    std::string why;
    if (peer < 0 || peer >= NET_PEERS_MAX || !peers_[peer].connected || (!host_ && peer != 0)) {
        counts_.unexpected++;
        return;
    }
    // A joiner of another protocol is told so, though nothing else of its
    // packets can be read.
    if (host_ && !present(peer) && n >= 5 && bytes[0] == 'K' && bytes[1] == 'V' && bytes[2] != NET_PROTOCOL &&
        (bytes[3] == NET_HELLO || bytes[3] == NET_WATCH)) {
        refuse(peer, NET_REASON_VERSION,
               "PROTOCOL " + std::to_string(bytes[2]) + " IS NOT THE HOST'S " + std::to_string(NET_PROTOCOL));
        return;
    }
    if (!net_decode(bytes, n, &m, &why)) {
        counts_.malformed++;
        return;
    }
    // Every machine says who it is; it has to be the machine this
    // connection belongs to (a joiner does not know its number before the
    // welcome, so its hello says 0).
    const int expected = host_ ? (m.type == NET_HELLO || m.type == NET_WATCH ? 0 : peer) : 0;
    if (m.from != expected) {
        counts_.forged++;
        return;
    }
    // Only a packet that decodes and names the right sender counts as a sign of life, so garbage
    // does not put off the silence limit.
    peers_[peer].heard = now;
    if (host_ && is_watcher(peer))
        on_watcher_packet(peer, m, now);
    else if (host_)
        on_host_packet(peer, m, now);
    else
        on_join_packet(m, now);
}

// ---------------------------------------------------------------------------
// The lockstep

void net_node::submit(uint32_t t, const input_record *local, uint8_t frozen, uint8_t command)
{
    // Ticks are taken strictly in order, each one once; a repeated or skipped tick changes
    // nothing.
    if (phase_ != NET_PHASE_PLAYING || t != submitted_)
        return;
    uint8_t own[PLAYERS_MAX];
    const int n = local_seats(own);
    slot_input &slot = inputs_[t % NET_RING];
    // A slot left from an older tick is wiped, but one already opened for t keeps the records that
    // are in it.
    if (slot.tick != t)
        slot = slot_input(), slot.tick = t;
    for (int i = 0; i < n; i++)
        slot.records[own[i]] = local[i];
    slot.command[me_ & 3] = command;
    slot.frozen = frozen;
    slot.have |= (uint8_t)(1u << (me_ & 3));
    submitted_++;
    if (host_)
        compose(now_);
    else
        send_inputs(now_);
}

int net_node::frame(uint32_t t, tick_input *out, uint8_t *command, uint8_t *by)
{
    // The slot's own tick is compared too, because ticks NET_RING apart share a slot and a newer
    // one may have replaced t.
    if (phase_ == NET_PHASE_PLAYING && t < composed_ && frames_[t % NET_RING].tick == t) {
        const slot_frame &f = frames_[t % NET_RING];
        *out = f.in;
        *command = f.command;
        *by = f.by;
        consumed_ = std::max(consumed_, t);
        asking_ = false;
        return 1;
    }
    // Set only at the first miss, so asking_since_ marks the start of the whole wait and not the
    // last try.
    if (!asking_) {
        asking_ = true;
        asking_since_ = now_;
    }
    return 0;
}

int net_node::peek_frame(uint32_t t, tick_input *out) const
{
    if (phase_ != NET_PHASE_PLAYING || t >= composed_ || frames_[t % NET_RING].tick != t)
        return 0;
    *out = frames_[t % NET_RING].in;
    return 1;
}

// Gives this machine's input even before its frame is composed; the other seats keep the default
// record.
int net_node::own_input(uint32_t t, tick_input *out) const
{
    const slot_input &slot = inputs_[t % NET_RING];
    if (phase_ != NET_PHASE_PLAYING || t >= submitted_ || slot.tick != t || !(slot.have & (1u << (me_ & 3))))
        return 0;
    *out = tick_input();
    uint8_t own[PLAYERS_MAX];
    const int n = local_seats(own);
    for (int i = 0; i < n; i++)
        out->players[own[i]] = slot.records[own[i]];
    out->frozen = slot.frozen;
    return 1;
}

uint8_t net_node::waiting_on(uint32_t t) const
{
    if (t < composed_)
        return NET_NOBODY;
    // A joiner hears only from the host, so it names machine 0 unless waiting_ holds a machine
    // other than itself.
    if (!host_)
        return waiting_ == NET_NOBODY || waiting_ == me_ ? 0 : waiting_;
    // The tick that holds things up is the next to be composed, not t: if composed_ is 7 and t is
    // 9, the missing input is looked for in tick 7.
    const slot_input &slot = inputs_[composed_ % NET_RING];
    for (int m = 0; m < NET_MACHINES_MAX; m++)
        if (needed(m, composed_) && (slot.tick != composed_ || !(slot.have & (1u << m))))
            return (uint8_t)m;
    return NET_NOBODY;
}

void net_node::report_checksum(uint32_t t, uint64_t sum)
{
    if (host_) {
        // The ring holds 64 sums: with t / NET_SUM_TICKS at 65 the slot is 1, and the sum stored
        // there for 1 is replaced.
        int i = (int)((t / NET_SUM_TICKS) % 64);
        own_sum_tick_[i] = t;
        own_sum_[i] = sum;
        own_sum_set_[i] = true;
        compare_sums();
    } else {
        own_sum_has_ = true;
        own_sum_last_tick_ = t;
        own_sum_last_ = sum;
    }
}

void net_node::pump(uint32_t now)
{
    now_ = now;
    if (phase_ == NET_PHASE_IDLE || phase_ == NET_PHASE_CLOSED)
        return;
    for (int p = 0; p < NET_PEERS_MAX; p++)
        if (peers_[p].connected && now - peers_[p].heard > NET_SILENCE_MS) {
            lost(p, now);
            // That was a joiner's only connection; the host goes on to check its other peers.
            if (!host_)
                return;
        }
    if (host_)
        pump_host(now);
    else
        pump_join(now);
}
