// One machine of a network game: lobby and lockstep; see net_node.h.
#include "net/net_node.h"

#include <algorithm>

namespace {

const char *const reason_words[] = {"", "LEFT", "OUT OF STEP", "OTHER VERSION", "FULL",
                                    "LEVEL DIFFERS", "GAME RUNNING", "CLOSED", "CANCELLED"};

}  // namespace

int net_node::delay_for(int rtt_ms, int tick_ms)
{
    if (tick_ms < 1)
        tick_ms = 1;
    if (rtt_ms < 0)
        rtt_ms = 0;
    // A record sent at tick t has to be back in a frame by tick t + d: one
    // round trip, and room for one lost packet sent again.
    int d = (rtt_ms + NET_RESEND_MS + 10 + tick_ms - 1) / tick_ms;
    return std::clamp(d, 1, NET_DELAY_MAX);
}

void net_node::host_open(const net_machine_info &me, const std::string &version)
{
    auto check = check_start;
    *this = net_node();
    check_start = check;
    host_ = true;
    phase_ = NET_PHASE_LOBBY;
    me_ = 0;
    self_ = me;
    machines_[0] = me;
    version_ = version;
}

void net_node::join_open(const net_machine_info &me, const std::string &version)
{
    auto check = check_start;
    *this = net_node();
    check_start = check;
    host_ = false;
    phase_ = NET_PHASE_CONNECTING;
    me_ = NET_NOBODY;
    self_ = me;
    version_ = version;
}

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
    if (bytes.empty())
        return;
    outbox_.push_back({peer, std::move(bytes), reliable, disconnect_after});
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
    if (peer < 0 || peer >= NET_MACHINES_MAX)
        return;
    peers_[peer] = peer_state();
    peers_[peer].connected = true;
    peers_[peer].heard = now;
    if (!host_ && peer == 0) {
        opened_ = now;
        net_msg m;
        m.type = NET_HELLO;
        m.version = version_;
        m.hello = self_;
        send(0, m, true);
    }
}

void net_node::peer_lost(int peer, uint32_t now)
{
    now_ = now;
    if (peer >= 0 && peer < NET_MACHINES_MAX && peers_[peer].connected)
        lost(peer, now);
}

void net_node::lost(int peer, uint32_t now)
{
    (void)now;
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
        message_ = name + " LEFT";
        phase_ = phase_ == NET_PHASE_PLAYING ? NET_PHASE_ENDED : NET_PHASE_CLOSED;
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

void net_node::broadcast_lobby()
{
    if (!host_)
        return;
    net_msg m;
    m.type = NET_LOBBY;
    for (int i = 0; i < NET_MACHINES_MAX; i++) {
        m.machines[i] = machines_[i];
        m.machines[i].rtt_ms = (uint16_t)std::clamp(rtt_[i], 0, 65535);
    }
    m.mappack = mappack_;
    m.mode = (uint8_t)mode_;
    m.level = (uint32_t)level_;
    m.levels = (uint32_t)levels_;
    m.starting = phase_ == NET_PHASE_STARTING;
    for (int p = 1; p < NET_MACHINES_MAX; p++)
        if (present(p))
            send(p, m, true);
    lobby_sent_ = now_;
}

void net_node::refuse(int peer, int reason, const std::string &text)
{
    net_msg m;
    m.type = NET_REFUSE;
    m.reason = (uint8_t)reason;
    m.text = text.substr(0, NET_TEXT_MAX);
    send(peer, m, true, true);
    if (host_ && peer > 0)
        machines_[peer] = net_machine_info();
    peers_[peer].connected = false;
}

void net_node::end_game(int reason, int who, uint32_t tick, const std::string &text)
{
    net_msg m;
    m.type = NET_END;
    m.game = start_.game;
    m.reason = (uint8_t)reason;
    m.who = (uint8_t)(who < 0 ? NET_NOBODY : who);
    m.tick = tick;
    m.text = text.substr(0, NET_TEXT_MAX);
    for (int p = 1; p < NET_MACHINES_MAX; p++)
        if (present(p))
            send(p, m, true);
    message_ = text;
    phase_ = phase_ == NET_PHASE_STARTING ? NET_PHASE_LOBBY : NET_PHASE_ENDED;
    if (phase_ == NET_PHASE_LOBBY)
        broadcast_lobby();
}

void net_node::set_choice(const std::string &mappack, int mode, int level, int levels)
{
    bool changed = mappack != mappack_ || mode != mode_ || level != level_ || levels != levels_;
    mappack_ = mappack.substr(0, NET_MAPPACK_MAX);
    mode_ = std::clamp(mode, 0, 4);
    levels_ = std::max(levels, 0);
    level_ = std::max(level, 1);
    if (changed && phase_ == NET_PHASE_LOBBY)
        broadcast_lobby();
}

void net_node::set_rtt(int peer, int ms)
{
    if (peer >= 0 && peer < NET_MACHINES_MAX) {
        rtt_[peer] = ms;
        machines_[peer].rtt_ms = (uint16_t)std::clamp(ms, 0, 65535);
    }
}

int net_node::start(net_start s, uint32_t now, std::string *why)
{
    now_ = now;
    if (!host_ || phase_ != NET_PHASE_LOBBY) {
        *why = "NOT IN THE LOBBY";
        return 0;
    }
    int joiners = 0;
    for (int p = 1; p < NET_MACHINES_MAX; p++)
        joiners += present(p) ? 1 : 0;
    if (joiners == 0) {
        *why = "NOBODY HAS JOINED YET";
        return 0;
    }
    if (players_total() > PLAYERS_MAX) {
        *why = "MORE THAN FOUR PLAYERS";
        return 0;
    }
    s.game = ++games_;
    s.delay = (uint8_t)std::clamp((int)s.delay, 1, NET_DELAY_MAX);
    int seat = 0;
    for (int m = 0; m < NET_MACHINES_MAX; m++) {
        s.machine_names[m] = machines_[m].name;
        for (int i = 0; i < machines_[m].players && !machines_[m].name.empty(); i++) {
            std::string name = machines_[m].names[i];
            // Two seats never share a name: the later one gets its seat number.
            for (int k = 0; k < seat; k++)
                if (s.names[k] == name)
                    name = name.substr(0, NET_NAME_MAX - 3) + "#" + std::to_string(seat + 1);
            s.owner[seat] = (uint8_t)m;
            s.names[seat] = name;
            seat++;
        }
    }
    s.players = (uint8_t)seat;
    start_ = s;
    game_mask_ = 0;
    for (int m = 0; m < NET_MACHINES_MAX; m++)
        if (present(m))
            game_mask_ |= (uint8_t)(1u << m);
    net_msg msg;
    msg.type = NET_START;
    msg.start = s;
    for (int p = 1; p < NET_MACHINES_MAX; p++) {
        peers_[p].accepted = false;
        if (present(p))
            send(p, msg, true);
    }
    phase_ = NET_PHASE_STARTING;
    message_.clear();
    broadcast_lobby();
    return 1;
}

void net_node::cancel_start()
{
    if (host_ && phase_ == NET_PHASE_STARTING)
        end_game(NET_REASON_CANCELLED, -1, 0, "THE START WAS CALLED OFF");
}

void net_node::close()
{
    if (host_) {
        for (int p = 1; p < NET_MACHINES_MAX; p++)
            if (present(p))
                refuse(p, NET_REASON_CLOSED, name_of(0) + " CLOSED THE GAME");
    } else if (peers_[0].connected) {
        refuse(0, NET_REASON_LEFT, "LEFT");
    }
    phase_ = NET_PHASE_CLOSED;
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
    for (int seat = 0; seat < s.players; seat++)
        game_mask_ |= (uint8_t)(1u << s.owner[seat]);
    for (int p = 0; p < NET_MACHINES_MAX; p++) {
        peers_[p].next = peers_[p].acked = 0;
        peers_[p].sent = 0;
        peers_[p].progress = now;
        peers_[p].has_sum = false;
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
    if (peer < 0 || peer >= NET_MACHINES_MAX || !peers_[peer].connected || (!host_ && peer != 0)) {
        counts_.unexpected++;
        return;
    }
    if (!net_decode(bytes, n, &m, &why)) {
        counts_.malformed++;
        return;
    }
    // Every machine says who it is; it has to be the machine this
    // connection belongs to (a joiner does not know its number before the
    // welcome, so its hello says 0).
    const int expected = host_ ? (m.type == NET_HELLO ? 0 : peer) : 0;
    if (m.from != expected) {
        counts_.forged++;
        return;
    }
    peers_[peer].heard = now;
    if (host_)
        on_host_packet(peer, m, now);
    else
        on_join_packet(m, now);
}

void net_node::on_host_packet(int peer, const net_msg &m, uint32_t now)
{
    peer_state &ps = peers_[peer];
    switch (m.type) {
    case NET_HELLO: {
        if (present(peer)) {
            counts_.unexpected++;
            return;
        }
        if (m.version != version_) {
            refuse(peer, NET_REASON_VERSION, "GAME VERSION " + m.version + " IS NOT THE HOST'S " + version_);
            return;
        }
        if (phase_ != NET_PHASE_LOBBY) {
            refuse(peer, NET_REASON_RUNNING, "A GAME IS RUNNING, TRY AGAIN LATER");
            return;
        }
        int left = PLAYERS_MAX - players_total();
        if (m.hello.players > left) {
            refuse(peer, NET_REASON_FULL,
                   left == 0 ? std::string("NO SEATS LEFT") : "ONLY " + std::to_string(left) + " SEATS LEFT");
            return;
        }
        machines_[peer] = m.hello;
        net_msg w;
        w.type = NET_WELCOME;
        w.machine = (uint8_t)peer;
        send(peer, w, true);
        message_ = m.hello.name + " JOINED";
        broadcast_lobby();
        return;
    }
    case NET_BEAT:
        return;
    case NET_ACCEPT: {
        if (phase_ != NET_PHASE_STARTING || m.game != start_.game || !present(peer)) {
            counts_.unexpected++;
            return;
        }
        ps.accepted = true;
        for (int p = 1; p < NET_MACHINES_MAX; p++)
            if ((game_mask_ & (1u << p)) && !peers_[p].accepted)
                return;
        begin_game(start_, now);
        return;
    }
    case NET_REFUSE: {
        // The joiner goes; the host's answer is only the disconnect.
        const std::string name = name_of(peer);
        machines_[peer] = net_machine_info();
        ps.connected = false;
        outbox_.push_back({peer, {}, false, true});
        if ((phase_ == NET_PHASE_PLAYING || phase_ == NET_PHASE_STARTING) && (game_mask_ & (1u << peer))) {
            end_game(m.reason == NET_REASON_LEVEL ? NET_REASON_CANCELLED : NET_REASON_LEFT, peer, composed_,
                     m.reason == NET_REASON_LEVEL ? name + " REFUSED: " + m.text : name + " LEFT");
        } else {
            message_ = name + " LEFT";
            broadcast_lobby();
        }
        return;
    }
    case NET_INPUT: {
        if (phase_ != NET_PHASE_PLAYING || m.game != start_.game) {
            counts_.unexpected++;
            return;
        }
        // The sender's seats, exactly: records for any other seat are refused.
        uint8_t own[PLAYERS_MAX];
        int n = 0;
        for (int s = 0; s < start_.players; s++)
            if (start_.owner[s] == peer)
                own[n++] = (uint8_t)s;
        if (m.seats != n || !std::equal(own, own + n, m.seat_of) || m.ack > composed_) {
            counts_.forged++;
            return;
        }
        ps.acked = std::max(ps.acked, m.ack);
        for (int k = 0; k < m.count; k++) {
            uint32_t t = m.first + (uint32_t)k;
            if (t < ps.next || t < composed_) {
                counts_.repeated++;
                continue;
            }
            if (t >= composed_ + NET_RING) {
                counts_.out_of_window++;
                continue;
            }
            slot_input &slot = inputs_[t % NET_RING];
            if (slot.tick != t)
                slot = slot_input(), slot.tick = t;
            for (int i = 0; i < n; i++)
                slot.records[own[i]] = m.ticks[k].players[own[i]];
            slot.command[peer] = m.commands[k];
            slot.have |= (uint8_t)(1u << peer);
        }
        uint32_t before = ps.next;
        while (inputs_[ps.next % NET_RING].tick == ps.next && (inputs_[ps.next % NET_RING].have & (1u << peer)))
            ps.next++;
        if (ps.next != before)
            ps.progress = now;
        if (m.has_sum && (!ps.has_sum || m.sum_tick > ps.sum_tick)) {
            ps.has_sum = true;
            ps.sum_tick = m.sum_tick;
            ps.sum = m.sum;
        }
        compose(now);
        compare_sums();
        return;
    }
    default:
        counts_.unexpected++;
    }
}

void net_node::on_start(const net_start &s, uint32_t now)
{
    int mine = 0;
    for (int seat = 0; seat < s.players; seat++)
        mine += s.owner[seat] == me_ ? 1 : 0;
    std::string why;
    if (mine != self_.players)
        why = "THE HOST GAVE THIS MACHINE " + std::to_string(mine) + " SEATS";
    else if (check_start && !check_start(s, &why) && why.empty())
        why = "THE LEVELS DIFFER";
    if (!why.empty()) {
        net_msg r;
        r.type = NET_REFUSE;
        r.reason = NET_REASON_LEVEL;
        r.text = why.substr(0, NET_TEXT_MAX);
        send(0, r, true, true);
        peers_[0].connected = false;
        message_ = "REFUSED: " + why;
        phase_ = NET_PHASE_CLOSED;
        return;
    }
    net_msg a;
    a.type = NET_ACCEPT;
    a.game = s.game;
    send(0, a, true);
    begin_game(s, now);
}

void net_node::on_join_packet(const net_msg &m, uint32_t now)
{
    peer_state &ps = peers_[0];
    switch (m.type) {
    case NET_WELCOME:
        if (phase_ != NET_PHASE_CONNECTING) {
            counts_.unexpected++;
            return;
        }
        me_ = m.machine;
        phase_ = NET_PHASE_LOBBY;
        return;
    case NET_LOBBY:
        if (phase_ == NET_PHASE_CONNECTING || phase_ == NET_PHASE_CLOSED) {
            counts_.unexpected++;
            return;
        }
        for (int i = 0; i < NET_MACHINES_MAX; i++)
            machines_[i] = m.machines[i];
        mappack_ = m.mappack;
        mode_ = m.mode;
        level_ = (int)m.level;
        levels_ = (int)m.levels;
        return;
    case NET_START:
        if (phase_ == NET_PHASE_PLAYING || phase_ == NET_PHASE_ENDED) {
            // The game thread is still in the last game: this one waits.
            pending_start_ = true;
            pending_ = m.start;
        } else if (phase_ == NET_PHASE_LOBBY) {
            on_start(m.start, now);
        } else {
            counts_.unexpected++;
        }
        return;
    case NET_REFUSE:
        message_ = m.reason == NET_REASON_LEFT || m.reason == NET_REASON_CLOSED ? m.text : "REFUSED: " + m.text;
        ps.connected = false;
        outbox_.push_back({0, {}, false, true});
        phase_ = phase_ == NET_PHASE_PLAYING ? NET_PHASE_ENDED : NET_PHASE_CLOSED;
        return;
    case NET_END:
        if (pending_start_ && m.game == pending_.game) {
            pending_start_ = false;
            message_ = m.text;
            return;
        }
        if (phase_ == NET_PHASE_PLAYING && m.game == start_.game) {
            message_ = m.text.empty() ? std::string(reason_words[m.reason]) : m.text;
            phase_ = NET_PHASE_ENDED;
            return;
        }
        counts_.unexpected++;
        return;
    case NET_FRAME: {
        if (phase_ != NET_PHASE_PLAYING || m.game != start_.game) {
            counts_.unexpected++;
            return;
        }
        if (m.seats != start_.players || m.ack > submitted_) {
            counts_.forged++;
            return;
        }
        uint8_t own[PLAYERS_MAX];
        const int n = local_seats(own);
        // Check the whole packet before taking any of it.
        for (int k = 0; k < m.count; k++) {
            uint32_t t = m.first + (uint32_t)k;
            if (t < composed_ || t >= consumed_ + NET_RING)
                continue;
            // No frame before this machine's records for the tick, and the
            // frame has to carry them as they were sent.
            const slot_input &mine = inputs_[t % NET_RING];
            bool same = t < submitted_ && mine.tick == t;
            for (int i = 0; i < n && same; i++)
                same = m.ticks[k].players[own[i]] == mine.records[own[i]];
            if (!same) {
                counts_.forged++;
                return;
            }
        }
        ps.acked = std::max(ps.acked, m.ack);
        waiting_ = m.waiting_on;
        for (int k = 0; k < m.count; k++) {
            uint32_t t = m.first + (uint32_t)k;
            if (t < composed_) {
                counts_.repeated++;
                continue;
            }
            if (t >= consumed_ + NET_RING) {
                counts_.out_of_window++;
                continue;
            }
            slot_frame &f = frames_[t % NET_RING];
            f.tick = t;
            f.in = m.ticks[k];
            for (int s = start_.players; s < PLAYERS_MAX; s++)
                f.in.players[s] = input_record();
            f.command = m.commands[k];
            f.by = m.command_by[k];
        }
        uint32_t before = composed_;
        while (frames_[composed_ % NET_RING].tick == composed_)
            composed_++;
        if (composed_ != before)
            ps.progress = now;
        return;
    }
    default:
        counts_.unexpected++;
    }
}

// ---------------------------------------------------------------------------
// The lockstep

void net_node::submit(uint32_t t, const input_record *local, uint8_t frozen, uint8_t command)
{
    if (phase_ != NET_PHASE_PLAYING || t != submitted_)
        return;
    uint8_t own[PLAYERS_MAX];
    const int n = local_seats(own);
    slot_input &slot = inputs_[t % NET_RING];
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

void net_node::compose(uint32_t now)
{
    if (!host_ || phase_ != NET_PHASE_PLAYING)
        return;
    uint32_t before = composed_;
    while (composed_ < submitted_) {
        const slot_input &slot = inputs_[composed_ % NET_RING];
        if (slot.tick != composed_ || (slot.have & game_mask_) != game_mask_)
            break;
        slot_frame &f = frames_[composed_ % NET_RING];
        f.tick = composed_;
        f.in = tick_input();
        for (int s = 0; s < start_.players; s++)
            f.in.players[s] = slot.records[s];
        f.in.frozen = slot.frozen;
        f.command = NET_CMD_NONE;
        f.by = 0;
        for (int m = 0; m < NET_MACHINES_MAX; m++)
            if ((game_mask_ & (1u << m)) && slot.command[m] > f.command) {
                f.command = slot.command[m];
                f.by = (uint8_t)m;
            }
        composed_++;
    }
    if (composed_ != before)
        for (int p = 1; p < NET_MACHINES_MAX; p++)
            if (game_mask_ & (1u << p))
                send_frames(p, now);
}

void net_node::send_frames(int peer, uint32_t now)
{
    peer_state &ps = peers_[peer];
    net_msg m;
    m.type = NET_FRAME;
    m.game = start_.game;
    m.ack = ps.next;
    uint32_t first = std::max(ps.acked, composed_ > NET_RING / 2 ? composed_ - NET_RING / 2 : 0);
    m.first = first;
    m.count = (uint8_t)std::min<uint32_t>(composed_ - first, NET_WINDOW_MAX);
    m.seats = start_.players;
    for (int k = 0; k < m.count; k++) {
        const slot_frame &f = frames_[(first + (uint32_t)k) % NET_RING];
        m.ticks[k] = f.in;
        m.commands[k] = f.command;
        m.command_by[k] = f.by;
    }
    m.waiting_on = waiting_on(composed_);
    ps.sent = now;
    send(peer, m, false);
}

void net_node::send_inputs(uint32_t now)
{
    peer_state &ps = peers_[0];
    net_msg m;
    m.type = NET_INPUT;
    m.game = start_.game;
    m.ack = composed_;
    uint32_t first = std::max(ps.acked, submitted_ > NET_RING / 2 ? submitted_ - NET_RING / 2 : 0);
    m.first = first;
    m.count = (uint8_t)std::min<uint32_t>(submitted_ - first, NET_WINDOW_MAX);
    m.seats = (uint8_t)local_seats(m.seat_of);
    if (m.seats == 0)
        return;
    for (int k = 0; k < m.count; k++) {
        const slot_input &slot = inputs_[(first + (uint32_t)k) % NET_RING];
        m.ticks[k] = tick_input();
        for (int i = 0; i < m.seats; i++)
            m.ticks[k].players[m.seat_of[i]] = slot.records[m.seat_of[i]];
        m.commands[k] = slot.command[me_ & 3];
    }
    m.has_sum = own_sum_has_;
    m.sum_tick = own_sum_last_tick_;
    m.sum = own_sum_last_;
    ps.sent = now;
    send(0, m, false);
}

int net_node::frame(uint32_t t, tick_input *out, uint8_t *command, uint8_t *by)
{
    if (phase_ == NET_PHASE_PLAYING && t < composed_ && frames_[t % NET_RING].tick == t) {
        const slot_frame &f = frames_[t % NET_RING];
        *out = f.in;
        *command = f.command;
        *by = f.by;
        consumed_ = std::max(consumed_, t);
        asking_ = false;
        return 1;
    }
    if (!asking_) {
        asking_ = true;
        asking_since_ = now_;
    }
    return 0;
}

uint8_t net_node::waiting_on(uint32_t t) const
{
    if (t < composed_)
        return NET_NOBODY;
    if (!host_)
        return waiting_ == NET_NOBODY || waiting_ == me_ ? 0 : waiting_;
    const slot_input &slot = inputs_[composed_ % NET_RING];
    for (int m = 0; m < NET_MACHINES_MAX; m++)
        if ((game_mask_ & (1u << m)) && (slot.tick != composed_ || !(slot.have & (1u << m))))
            return (uint8_t)m;
    return NET_NOBODY;
}

void net_node::report_checksum(uint32_t t, uint64_t sum)
{
    if (host_) {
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

void net_node::compare_sums()
{
    if (!host_ || phase_ != NET_PHASE_PLAYING)
        return;
    for (int p = 1; p < NET_MACHINES_MAX; p++) {
        peer_state &ps = peers_[p];
        if (!(game_mask_ & (1u << p)) || !ps.has_sum || (compared_[p] != 0 && ps.sum_tick <= compared_[p]))
            continue;
        int i = (int)((ps.sum_tick / NET_SUM_TICKS) % 64);
        if (!own_sum_set_[i] || own_sum_tick_[i] != ps.sum_tick)
            continue;  // not there yet on this machine (or long gone)
        compared_[p] = ps.sum_tick;
        if (own_sum_[i] != ps.sum) {
            end_game(NET_REASON_DESYNC, p, ps.sum_tick,
                     "OUT OF STEP WITH " + name_of(p) + " AT TICK " + std::to_string(ps.sum_tick));
            return;
        }
    }
}

void net_node::pump(uint32_t now)
{
    now_ = now;
    if (phase_ == NET_PHASE_IDLE || phase_ == NET_PHASE_CLOSED)
        return;
    for (int p = 0; p < NET_MACHINES_MAX; p++)
        if (peers_[p].connected && now - peers_[p].heard > NET_SILENCE_MS) {
            lost(p, now);
            if (!host_)
                return;
        }
    if (host_) {
        if ((phase_ == NET_PHASE_LOBBY || phase_ == NET_PHASE_STARTING) && now - lobby_sent_ >= 1000)
            broadcast_lobby();
        if (phase_ != NET_PHASE_PLAYING)
            return;
        for (int p = 1; p < NET_MACHINES_MAX; p++) {
            if (!(game_mask_ & (1u << p)))
                continue;
            peer_state &ps = peers_[p];
            if ((composed_ > ps.acked && now - ps.sent >= NET_RESEND_MS) || now - ps.sent >= NET_BEAT_MS)
                send_frames(p, now);
        }
        // A machine whose records stopped coming while this one waits for them.
        uint8_t w = waiting_on(composed_);
        if (asking_ && w != NET_NOBODY && w != 0 && now - peers_[w].progress > NET_SILENCE_MS)
            lost(w, now);
        return;
    }
    if (phase_ == NET_PHASE_CONNECTING) {
        if (peers_[0].connected && now - opened_ > NET_SILENCE_MS) {
            message_ = "NO ANSWER FROM THE HOST";
            peers_[0].connected = false;
            outbox_.push_back({0, {}, false, true});
            phase_ = NET_PHASE_CLOSED;
        }
        return;
    }
    if (phase_ == NET_PHASE_LOBBY && now - peers_[0].sent >= 1000) {
        net_msg b;
        b.type = NET_BEAT;
        peers_[0].sent = now;
        send(0, b, false);
    }
    if (phase_ != NET_PHASE_PLAYING)
        return;
    peer_state &ps = peers_[0];
    if ((submitted_ > ps.acked && now - ps.sent >= NET_RESEND_MS) || now - ps.sent >= NET_BEAT_MS)
        send_inputs(now);
    if (asking_ && now - asking_since_ > NET_STUCK_MS && now - ps.progress > NET_STUCK_MS)
        lost(0, now);
}
