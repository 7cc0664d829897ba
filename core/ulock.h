#pragma once

// A simple lock that retries every 10 ms while another thread holds it. The holder may lock it
// again; each lock() needs its unlock().

#include <atomic>
#include <mutex>
#include <thread>

namespace qorva {

class ULock {
public:
    ULock() = default;
    ULock(const ULock&) = delete;
    ULock& operator=(const ULock&) = delete;
    // Releases whatever the destroying thread still holds.
    ~ULock();

    void lock();
    // Ignored on a thread that does not hold the lock.
    void unlock();
    bool isLocked() const { return locked_.load(std::memory_order_relaxed); }

private:
    std::recursive_mutex section_;
    std::atomic<bool> locked_{false};
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0; // touched only by the holder
};

} // namespace qorva
