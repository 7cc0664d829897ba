#pragma once

// The lock that every shared container embeds. It knows its holder: a second lock() by the
// holder is answered at once without a second hold (so one unlock() frees it), an unlock() by
// any other thread is refused, and misuse is reported through the diagnostics. Waiting is a loop
// of wait steps (core/clock.h), so the GUI thread keeps processing events while it waits.

#include "core/locker.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace qorva {

class DLock : public Locker {
public:
    DLock() = default;
    // Waits until no other thread holds the lock; a hold of the destroying thread is released.
    ~DLock() override;

    bool lock(long limitMs = -1) override;
    void unlock() override;
    bool isLocked() const override;
    std::thread::id owningThread() const override;

    // The identifier that the diagnostics print for this lock; negative values are ignored.
    void setLockId(std::int32_t id);
    std::int32_t lockId() const { return lockId_.load(std::memory_order_relaxed); }

private:
    std::mutex section_;
    std::atomic<bool> locked_{false};
    std::atomic<std::int32_t> lockId_{0};
    std::atomic<std::thread::id> owner_{};
};

} // namespace qorva
