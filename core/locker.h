#pragma once

// The interface of the program's locks. The base versions describe a lock that is always free
// and always acquired, so code written against Locker can run with no locking at all.

#include <thread>

namespace qorva {

class Locker {
public:
    Locker() = default;
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;
    virtual ~Locker() = default;

    // Acquires the lock, giving up after limitMs milliseconds; -1 or 0 waits without limit.
    // True when the calling thread holds the lock afterwards.
    virtual bool lock(long limitMs = -1) {
        (void)limitMs;
        return true;
    }
    virtual void unlock() {}
    virtual bool isLocked() const { return false; }
    // The holder, or a default-constructed id when nobody holds the lock.
    virtual std::thread::id owningThread() const { return {}; }
};

} // namespace qorva
