// The browsers' door of korvadel-server; see ws_bridge.h.
#include "ws_bridge.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The state only moves forward: HANDSHAKING to OPEN when the request is accepted, or straight to
// CLOSING when it is bad. In CLOSING nothing more is read from the browser or from its loopback
// socket.
enum conn_state { HANDSHAKING, OPEN, CLOSING };

const size_t read_size = 4096;
const int accepts_per_pump = 64;
// Caps what one connection may pass on in a single turn, so a busy one can't hold up the others or
// the server's loop.
const int datagrams_per_pump = 64;
const uint32_t linger_ms = 1000;  // a closing connection's last bytes, at most this long

}  // namespace

// One browser: its TCP connection and a loopback UDP socket of its own, so the server sees each
// browser as a separate peer. udp stays -1 until the handshake succeeds. The struct does not close
// its descriptors itself; whoever removes it must.
struct ws_bridge::conn {
    int tcp = -1, udp = -1;
    std::string address;
    // In host byte order; address_of finds the browser by it.
    uint16_t local_port = 0;
    conn_state state = HANDSHAKING;
    // since is the accept time and never moves; heard moves with every read that brings bytes.
    uint32_t since = 0, heard = 0;
    std::vector<unsigned char> in;   // the handshake so far
    ws_reader reader;
    std::vector<unsigned char> out;  // bytes the browser has not taken yet
    bool first_message = true;
    double tokens = 0;
    uint32_t tokens_at = 0;
    uint32_t closing_at = 0;
    // Only a mark: pump closes the descriptors and erases the entry after serve has returned, so
    // references to the conn stay valid until then.
    bool gone = false;
};

ws_bridge::ws_bridge(ws_limits limits) : limits_(limits) {}

ws_bridge::~ws_bridge()
{
    for (auto &kv : conns_) {
        ::close(kv.second->tcp);
        if (kv.second->udp >= 0)
            ::close(kv.second->udp);
    }
    if (listener_ >= 0)
        ::close(listener_);
}

// Both ports only matter later: udp_port is where each browser's loopback socket will connect. On
// failure listener_ is -1, which makes pump return at once.
bool ws_bridge::listen(int port, int udp_port, std::string *why)
{
    udp_port_ = udp_port;
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        *why = std::string("no TCP socket: ") + strerror(errno);
        return false;
    }
    int one = 1;
    // Lets a restarted server bind again while connections of the previous run are still in
    // TIME_WAIT.
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons((uint16_t)port);
    // The message is built before ::close, which could overwrite errno.
    if (bind(listener_, (sockaddr *)&a, sizeof a) != 0 || ::listen(listener_, 64) != 0) {
        *why = "TCP port " + std::to_string(port) + " can not be opened: " + strerror(errno);
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    return true;
}

int ws_bridge::port() const
{
    sockaddr_in a = {};
    socklen_t len = sizeof a;
    if (listener_ < 0 || getsockname(listener_, (sockaddr *)&a, &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

// An empty string means no browser holds that port; the caller then uses the peer's own IP.
std::string ws_bridge::address_of(uint16_t local_port) const
{
    for (const auto &kv : conns_)
        if (kv.second->udp >= 0 && kv.second->local_port == local_port)
            return kv.second->address;
    return "";
}

std::vector<std::string> ws_bridge::take_log()
{
    std::vector<std::string> l;
    l.swap(log_);
    return l;
}

void ws_bridge::accept_new(uint32_t now)
{
    for (int i = 0; i < accepts_per_pump; i++) {
        sockaddr_in a = {};
        socklen_t len = sizeof a;
        const int fd = accept4(listener_, (sockaddr *)&a, &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        char ip[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &a.sin_addr, ip, sizeof ip);
        // operator[] creates a zero entry for an unknown address, so a refusal has to erase it
        // again or the map would grow with each refused address.
        int &from_there = per_address_[ip];
        if ((int)conns_.size() >= limits_.connections || from_there >= limits_.per_address) {
            if (from_there == 0)
                per_address_.erase(ip);
            counts_.refused++;
            log_.push_back(std::string("websocket from ") + ip + " refused: " +
                           ((int)conns_.size() >= limits_.connections ? "the server is full" : "too many from that address"));
            ::close(fd);
            continue;
        }
        from_there++;
        auto c = std::make_unique<conn>();
        c->tcp = fd;
        c->address = ip;
        c->since = c->heard = c->tokens_at = now;
        // The bucket starts full, so a new connection may send a second's worth of messages at
        // once.
        c->tokens = limits_.messages_per_s;
        // The descriptor can serve as key because pump closes it and erases its entry in the same
        // step, before a new accept can get the same number.
        conns_[fd] = std::move(c);
    }
}

// Drops whole frames, never parts, since half a frame would garble the rest of the stream. The
// close frame passes false and is queued even beyond out_max.
void ws_bridge::send_bytes(conn &c, const std::vector<unsigned char> &bytes, bool may_drop)
{
    if (may_drop && c.out.size() + bytes.size() > limits_.out_max) {
        counts_.dropped++;  // a datagram lost, as on the way
        return;
    }
    c.out.insert(c.out.end(), bytes.begin(), bytes.end());
    flush(c);
}

void ws_bridge::flush(conn &c)
{
    while (!c.out.empty()) {
        // A short write leaves the unsent tail in out, and serve tries again each turn.
        // MSG_NOSIGNAL turns a vanished browser into an error return instead of a SIGPIPE that
        // would end the process.
        const ssize_t n = send(c.tcp, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n <= 0) {
            c.gone = true;
            c.out.clear();
            return;
        }
        c.out.erase(c.out.begin(), c.out.begin() + n);
    }
}

// Starts the closing but leaves the descriptors open. The first call wins: later ones return
// early, so a connection is logged and counted once. The reason goes to the log only; the browser
// gets just the code.
void ws_bridge::close(conn &c, int code, const std::string &why)
{
    if (c.state == CLOSING)
        return;
    if (c.state == OPEN)
        send_bytes(c, ws_close_frame(code, ""), false);
    c.state = CLOSING;
    log_.push_back("websocket from " + c.address + " closed: " + why);
    if (code == WS_CLOSE_NORMAL)
        counts_.closed++;
    else
        counts_.broken++;
}

// The messages of a browser: datagrams on to the server, pings answered,
// a close answered; each costs a token of the bucket that fills in a second.
void ws_bridge::take(conn &c, std::vector<ws_message> &msgs, uint32_t now)
{
    // Refills by elapsed time up to one second's worth: at 200 messages per second, 50 ms add 10
    // tokens.
    c.tokens = std::min<double>(limits_.messages_per_s,
                                c.tokens + (now - c.tokens_at) * (double)limits_.messages_per_s / 1000.0);
    c.tokens_at = now;
    for (ws_message &m : msgs) {
        if (m.kind == WS_CLOSE) {
            // The code is big-endian: bytes 3 and 232 give 3 * 256 + 232 = 1000. A body too short
            // for a code counts as a normal close.
            const int code = m.bytes.size() >= 2 ? (m.bytes[0] << 8 | m.bytes[1]) : WS_CLOSE_NORMAL;
            close(c, code >= 1000 && code < 5000 ? code : WS_CLOSE_PROTOCOL, "the browser closed it");
            return;
        }
        // Costs no token; its arrival has already renewed heard in serve.
        if (m.kind == WS_PONG)
            continue;
        if (c.tokens < 1) {
            counts_.dropped++;
            continue;
        }
        c.tokens -= 1;
        if (m.kind == WS_PING) {
            send_bytes(c, ws_frame(WS_PONG, m.bytes.data(), m.bytes.size()), true);
            continue;
        }
        // Only the first data message can be a port message, and it is not forwarded. Pings, and
        // messages dropped for want of tokens, leave first_message set.
        const bool port_message = c.first_message && ws_is_port_message(m.bytes);
        c.first_message = false;
        if (port_message || m.bytes.empty())
            continue;
        if (::send(c.udp, m.bytes.data(), m.bytes.size(), 0) > 0)
            counts_.relayed++;
        else
            counts_.dropped++;
    }
}

// The opening request so far: on its end, the answer and the browser's
// loopback socket.
void ws_bridge::handshake(conn &c, uint32_t now)
{
    // Parses from the start of the collected bytes each time, so a request may arrive in any
    // number of pieces.
    const ws_handshake h = ws_read_handshake(c.in.data(), c.in.size());
    if (h.result == WS_HANDSHAKE_MORE)
        return;
    c.out.assign(h.reply.begin(), h.reply.end());
    flush(c);
    if (h.result == WS_HANDSHAKE_BAD) {
        c.state = CLOSING;
        counts_.broken++;
        log_.push_back("websocket from " + c.address + " refused: " + h.why);
        return;
    }
    // Set before the socket is made, so that a failure below still sends a close frame to a
    // browser already told it was accepted.
    c.state = OPEN;
    c.udp = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in to = {}, mine = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons((uint16_t)udp_port_);
    socklen_t len = sizeof mine;
    // Connecting fixes the peer, so plain send and recv suffice and datagrams from other senders
    // are filtered out. It also assigns the local port that getsockname reads.
    if (c.udp < 0 || connect(c.udp, (sockaddr *)&to, sizeof to) != 0 ||
        getsockname(c.udp, (sockaddr *)&mine, &len) != 0) {
        close(c, WS_CLOSE_POLICY, "no loopback socket for it");
        return;
    }
    c.local_port = ntohs(mine.sin_port);
    counts_.opened++;
    log_.push_back("websocket from " + c.address + " opened");
    // Frames that came with the request's last bytes.
    std::vector<unsigned char> rest(c.in.begin() + (long)h.used, c.in.end());
    c.in.clear();
    c.in.shrink_to_fit();
    std::vector<ws_message> msgs;
    // With a request of 300 bytes in 320 received, the last 20 are already frames and would be
    // lost if not fed here.
    c.reader.feed(rest.data(), rest.size(), &msgs);
    take(c, msgs, now);
    if (c.reader.broken())
        close(c, c.reader.close_code(), c.reader.why());
}

void ws_bridge::serve(conn &c, bool tcp_ready, bool udp_ready, uint32_t now)
{
    unsigned char buf[read_size];
    // At most 8 reads of 4096 bytes, 32768 in all; the rest waits in the kernel for the next turn.
    for (int reads = 0; tcp_ready && reads < 8 && c.state != CLOSING; reads++) {
        const ssize_t n = recv(c.tcp, buf, sizeof buf, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        if (n <= 0) {
            if (c.state == OPEN)
                log_.push_back("websocket from " + c.address + " went away");
            c.gone = true;
            return;
        }
        c.heard = now;
        if (c.state == HANDSHAKING) {
            c.in.insert(c.in.end(), buf, buf + n);  // bounded: the request ends by WS_HANDSHAKE_MAX
            handshake(c, now);
            continue;
        }
        std::vector<ws_message> msgs;
        const bool ok = c.reader.feed(buf, (size_t)n, &msgs);
        // Messages are taken even when feed failed, before the connection is closed for it.
        take(c, msgs, now);
        if (!ok && c.state != CLOSING)
            close(c, c.reader.close_code(), c.reader.why());
    }
    // The server's answers to this browser.
    for (int i = 0; udp_ready && c.state == OPEN && i < datagrams_per_pump; i++) {
        const ssize_t n = recv(c.udp, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        send_bytes(c, ws_frame(WS_BINARY, buf, (size_t)n), true);
        counts_.relayed++;
    }
    flush(c);
    // Measured from the accept, so a request trickling in byte by byte gains no extra time.
    if (c.state == HANDSHAKING && now - c.since > limits_.handshake_ms) {
        log_.push_back("websocket from " + c.address + " refused: no handshake within " +
                       std::to_string(limits_.handshake_ms) + " ms");
        counts_.broken++;
        c.gone = true;
    } else if (c.state == OPEN && now - c.heard > limits_.silent_ms) {
        close(c, WS_CLOSE_POLICY, "silent for " + std::to_string(limits_.silent_ms) + " ms");
    }
    if (c.state == CLOSING) {
        if (c.closing_at == 0)
            c.closing_at = now | 1;
        if (c.out.empty() || now - c.closing_at > linger_ms)
            c.gone = true;
    }
}

void ws_bridge::pump(uint32_t now)
{
    if (listener_ < 0)
        return;
    // Kept between turns: the server's loop turns often, and a turn with
    // nothing to do allocates nothing.
    std::vector<pollfd> &fds = fds_;
    fds.clear();
    fds.push_back({listener_, POLLIN, 0});
    for (auto &kv : conns_) {
        fds.push_back({kv.second->tcp, (short)(POLLIN | (kv.second->out.empty() ? 0 : POLLOUT)), 0});
        if (kv.second->udp >= 0)
            fds.push_back({kv.second->udp, POLLIN, 0});
    }
    // A timeout of 0 only looks; the waiting happens in the server's loop.
    if (poll(fds.data(), fds.size(), 0) < 0)
        return;
    // Entry 0 is the listener. The walk must match the order of the pushes: with one open browser
    // and one in its handshake, the entries are listener, tcp, udp, tcp. A handshake in serve may
    // create c.udp, but only after that connection's entries were read.
    size_t at = 1;
    for (auto it = conns_.begin(); it != conns_.end();) {
        conn &c = *it->second;
        const bool tcp_ready = (fds[at++].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        const bool udp_ready = c.udp >= 0 && (fds[at++].revents & POLLIN) != 0;
        serve(c, tcp_ready, udp_ready, now);
        if (c.gone) {
            ::close(c.tcp);
            if (c.udp >= 0)
                ::close(c.udp);
            // Gives the address its place back, and forgets it with its last connection.
            auto pa = per_address_.find(c.address);
            if (pa != per_address_.end() && --pa->second <= 0)
                per_address_.erase(pa);
            it = conns_.erase(it);
        } else {
            ++it;
        }
    }
    // New ones last: the descriptors polled above are the ones served.
    if (fds[0].revents & POLLIN)
        accept_new(now);
}
