#pragma once

// Holds a lock for one scope. On a lock that the calling thread already holds it does nothing
// at all, so nested operations of one container never release the outer hold early.

#include "core/locker.h"

#include <thread>

namespace qorva {

class DAutoLock {
public:
    explicit DAutoLock(Locker& lock)
        : lock_(lock) {
        if (lock_.owningThread() != std::this_thread::get_id()) {
            acquired_ = lock_.lock(-1);
        }
    }
    ~DAutoLock() {
        if (acquired_) {
            lock_.unlock();
        }
    }
    DAutoLock(const DAutoLock&) = delete;
    DAutoLock& operator=(const DAutoLock&) = delete;

    // True when this holder took the lock (and will release it).
    bool acquired() const { return acquired_; }

private:
    Locker& lock_;
    bool acquired_ = false;
};

} // namespace qorva
