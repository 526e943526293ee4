#include "game/SaveState.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace savestate {

namespace {

// A message: u32 length of what follows, u8 kind, u64 ticket, then the data.
enum Kind : std::uint8_t { kHello = 1, kAnswer = 2, kKeptAnswer = 3, kRestore = 4, kDrop = 5 };
constexpr std::size_t kHeader = 4 + 1 + 8;

struct Message {
    Kind kind{};
    std::uint64_t ticket = 0;
    std::string data;
};

// This process's side: the hub's address, and in a copy its own connection and ticket.
std::string gAddress;
int gLink = -1;
std::uint64_t gTicket = 0;

bool writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool readAll(int fd, char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

std::string encode(Kind kind, std::uint64_t ticket, const std::string& data) {
    std::string m(kHeader + data.size(), '\0');
    const auto length = static_cast<std::uint32_t>(1 + 8 + data.size());
    std::memcpy(m.data(), &length, 4);
    m[4] = static_cast<char>(kind);
    std::memcpy(m.data() + 5, &ticket, 8);
    std::memcpy(m.data() + kHeader, data.data(), data.size());
    return m;
}

bool send(int fd, Kind kind, std::uint64_t ticket, const std::string& data) {
    const std::string m = encode(kind, ticket, data);
    return writeAll(fd, m.data(), m.size());
}

// Takes one whole message off the front of buffer.
bool decode(std::string& buffer, Message& out) {
    if (buffer.size() < 4) return false;
    std::uint32_t length = 0;
    std::memcpy(&length, buffer.data(), 4);
    if (buffer.size() < 4 + std::size_t{length}) return false;
    out.kind = static_cast<Kind>(buffer[4]);
    std::memcpy(&out.ticket, buffer.data() + 5, 8);
    out.data.assign(buffer, kHeader, length - 9);
    buffer.erase(0, 4 + std::size_t{length});
    return true;
}

bool receive(int fd, Message& out) {
    std::uint32_t length = 0;
    if (!readAll(fd, reinterpret_cast<char*>(&length), 4) || length < 9) return false;
    std::string rest(length, '\0');
    if (!readAll(fd, rest.data(), length)) return false;
    out.kind = static_cast<Kind>(rest[0]);
    std::memcpy(&out.ticket, rest.data() + 1, 8);
    out.data = rest.substr(9);
    return true;
}

sockaddr_un addressOf(const std::string& name, socklen_t& length) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // Abstract namespace: no file to clean up, gone with the hub.
    a.sun_path[0] = '\0';
    std::memcpy(a.sun_path + 1, name.data(), name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return a;
}

// A fresh copy calls the hub; a copy that cannot reach it has nobody to answer to.
void connectAsCopy(std::uint64_t ticket) {
    gLink = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    const sockaddr_un a = addressOf(gAddress, length);
    if (gLink < 0 || ::connect(gLink, reinterpret_cast<const sockaddr*>(&a), length) != 0)
        ::_exit(3);
    gTicket = ticket;
    if (!send(gLink, kHello, ticket, {})) ::_exit(3);
}

// The sleeping side of a save state: forks a copy for every restore until dropped. Returns only
// in the copies.
std::string serve() {
    // Copies that end are reaped by the system, not left for this process to wait on.
    ::signal(SIGCHLD, SIG_IGN);
    for (;;) {
        Message m;
        if (!receive(gLink, m) || m.kind != kRestore) ::_exit(0);  // dropped, or the hub is gone
        const pid_t pid = ::fork();
        if (pid < 0) continue;  // the hub sees the copy never call: it is counted as lost below
        if (pid == 0) {
            ::close(gLink);
            connectAsCopy(m.ticket);
            return m.data;
        }
    }
}

std::atomic<int> hubCount{0};

}  // namespace

Hub::Hub(bool adoptOrphans) : adoptOrphans_(adoptOrphans) {
    if (adoptOrphans_) {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        reaper_ = std::thread([this] {
            while (!stopReaping_)
                if (::waitpid(-1, nullptr, WNOHANG) <= 0) ::usleep(2000);
        });
    }
    address_ = "tamberlo-savestate-" + std::to_string(::getpid()) + "-" +
               std::to_string(hubCount.fetch_add(1));
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    const sockaddr_un a = addressOf(address_, length);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&a), length) != 0 ||
        ::listen(listenFd_, 256) != 0)
        throw std::runtime_error("save states: cannot open the hub's socket: " +
                                 std::string(std::strerror(errno)));
}

Hub::~Hub() {
    for (const Link& l : links_) ::close(l.fd);
    if (listenFd_ >= 0) ::close(listenFd_);
    for (int pid : children_) ::waitpid(pid, nullptr, 0);
    stopReaping_ = true;
    if (reaper_.joinable()) reaper_.join();
}

std::size_t Hub::states() const {
    std::size_t n = 0;
    for (const Link& l : links_) n += l.keeper ? 1 : 0;
    return n;
}

std::optional<std::string> Hub::take(std::uint64_t& state) {
    const std::uint64_t ticket = nextTicket_++;
    gAddress = address_;
    // The keeper's line is made before the fork: no call to wait for, a restore can follow at
    // once.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error("save states: no line for the keeper: " +
                                 std::string(std::strerror(errno)));
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw std::runtime_error("save states: cannot fork: " + std::string(std::strerror(errno)));
    }
    if (pid == 0) {
        // The keeper holds none of the hub's ends, so that the hub's end closes them all.
        for (const Link& l : links_) ::close(l.fd);
        ::close(listenFd_);
        ::close(ends[0]);
        gLink = ends[1];
        gTicket = ticket;
        return serve();
    }
    ::close(ends[1]);
    children_.push_back(pid);
    Link keeper;
    keeper.fd = ends[0];
    keeper.ticket = ticket;
    keeper.keeper = true;
    links_.push_back(std::move(keeper));
    state = ticket;
    return std::nullopt;
}

std::uint64_t Hub::restore(std::uint64_t state, const std::string& request) {
    const std::uint64_t ticket = nextTicket_++;
    ++inFlight_;
    for (const Link& l : links_) {
        if (l.keeper && l.ticket == state && send(l.fd, kRestore, ticket, request)) return ticket;
    }
    Reply lost;
    lost.ticket = ticket;
    lost.lost = true;
    ready_.push_back(lost);
    return ticket;
}

void Hub::drop(std::uint64_t state) {
    for (std::size_t i = 0; i < links_.size(); ++i) {
        if (links_[i].keeper && links_[i].ticket == state) {
            send(links_[i].fd, kDrop, state, {});
            closeLink(i);
            break;
        }
    }
    // Reap the keepers forked here that have ended; the others are reaped at the end.
    if (!adoptOrphans_)
        std::erase_if(children_, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) == pid; });
}

Reply Hub::wait() {
    while (ready_.empty()) {
        if (!pump(ready_)) throw std::runtime_error("save states: nothing left to wait for");
    }
    Reply r = std::move(ready_.front());
    ready_.erase(ready_.begin());
    --inFlight_;
    return r;
}

void Hub::closeLink(std::size_t i) {
    ::close(links_[i].fd);
    links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Hub::accept() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    Link l;
    l.fd = fd;
    links_.push_back(std::move(l));
}

// Reads what has arrived; false when there is nothing that could ever arrive.
bool Hub::pump(std::vector<Reply>& ready) {
    std::vector<pollfd> fds;
    fds.push_back({listenFd_, POLLIN, 0});
    for (const Link& l : links_) fds.push_back({l.fd, POLLIN, 0});
    int n = 0;
    do {
        n = ::poll(fds.data(), fds.size(), -1);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    if (fds[0].revents & POLLIN) accept();
    // Walk backwards so that closing a link leaves the earlier indices alone.
    for (std::size_t k = fds.size() - 1; k >= 1; --k) {
        if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const std::size_t i = k - 1;
        char buffer[65536];
        const ssize_t r = ::read(links_[i].fd, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            // A copy that ends after answering, or a dropped keeper; a copy that ends before it
            // answered has crashed.
            if (!links_[i].keeper && links_[i].ticket != 0) {
                Reply lost;
                lost.ticket = links_[i].ticket;
                lost.lost = true;
                ready.push_back(lost);
            }
            closeLink(i);
            continue;
        }
        links_[i].in.append(buffer, static_cast<std::size_t>(r));
        Message m;
        while (decode(links_[i].in, m)) {
            if (m.kind == kHello) {
                links_[i].ticket = m.ticket;
            } else if (m.kind == kAnswer || m.kind == kKeptAnswer) {
                const bool kept = m.kind == kKeptAnswer;
                links_[i].ticket = m.ticket;
                if (kept) links_[i].keeper = true;
                ready.push_back(Reply{m.ticket, std::move(m.data), kept, false});
                // A copy that answered without keeping itself is done: forget it.
                if (!kept) links_[i].ticket = 0, links_[i].keeper = false;
            }
        }
    }
    return true;
}

void finish(const std::string& answer) {
    send(gLink, kAnswer, gTicket, answer);
    ::_exit(0);
}

std::string keep(const std::string& answer) {
    if (!send(gLink, kKeptAnswer, gTicket, answer)) ::_exit(3);
    return serve();
}

bool isCopy() {
    return gLink >= 0;
}

}  // namespace savestate
