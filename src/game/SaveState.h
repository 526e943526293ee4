#pragma once
// Save states of the whole process. A save state is a forked copy of the process that sleeps at
// the moment it was taken: copy-on-write keeps every byte as it was, component fields, the random
// generator, the clocks, the statics and the coroutines in flight alike, which no field-by-field
// copy could reach. Restoring forks a fresh copy of the sleeper, which wakes where the state was
// taken with a request to carry out and answers through the hub; the sleeper stays for more.
// Copies may keep themselves as save states in turn, so a search can branch at every depth, and
// several copies run at once on as many cores.
//
// Linux only (abstract unix sockets, fork). A copy that ends calls finish(), never returns to
// the caller's stack: the caller's destructors and exit handlers belong to the original.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace savestate {

// What a restore of state `state` answered.
struct Reply {
    std::uint64_t ticket = 0;  // the restore's ticket
    std::string data;          // what the copy answered
    bool kept = false;         // the copy kept itself as the save state numbered `ticket`
    bool lost = false;         // the copy ended without an answer (it crashed)
};

// Where save states report; one per searching process, in the process that restores them.
class Hub {
  public:
    // With adoptOrphans the hub becomes the reaper of the copies whose keepers end before them
    // (a searching program; not a test, which may have other children to wait for).
    explicit Hub(bool adoptOrphans = false);
    // Every save state and copy of this hub ends (they see their connection close).
    ~Hub();
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    // Takes a save state of this process as it is now. In this process: returns nothing and
    // `state` is the new state's number. In a restored copy: returns the restore's request.
    std::optional<std::string> take(std::uint64_t& state);

    // Starts a copy of save state `state` on `request`; returns the restore's ticket. The copy
    // runs alongside this process; its answer comes from wait().
    std::uint64_t restore(std::uint64_t state, const std::string& request);
    // The next answer of a restore in flight; blocks. Only while inFlight() > 0.
    Reply wait();
    int inFlight() const { return inFlight_; }
    // Ends save state `state` (its copies in flight go on).
    void drop(std::uint64_t state);
    std::size_t states() const;

  private:
    struct Link {
        int fd = -1;
        std::uint64_t ticket = 0;  // 0 until the copy said which restore it is
        bool keeper = false;
        std::string in;  // bytes read, not yet a whole message
    };
    bool pump(std::vector<Reply>& ready);
    void accept();
    void closeLink(std::size_t i);

    int listenFd_ = -1;
    std::string address_;
    std::uint64_t nextTicket_ = 1;
    int inFlight_ = 0;
    std::vector<Link> links_;
    std::vector<Reply> ready_;
    std::vector<int> children_;  // keepers forked by take(), reaped at the end
    bool adoptOrphans_ = false;
    // Reaping an ended copy costs the kernel a while: done beside the search, not in its way.
    std::atomic<bool> stopReaping_{false};
    std::thread reaper_;
};

// In a restored copy: answers the restore and ends the copy.
[[noreturn]] void finish(const std::string& answer);
// In a restored copy: answers the restore and keeps this process as a save state, numbered by
// the restore's ticket. Returns in each later restored copy of it, with that restore's request.
std::string keep(const std::string& answer);
// Whether this process is a restored copy (finish() and keep() may be called).
bool isCopy();

}  // namespace savestate
