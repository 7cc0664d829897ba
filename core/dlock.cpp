/*
 * Implements DLock on a std::mutex plus two atomics: owner_ names the holding thread and locked_
 * marks a hold. lock() answers the holder at once and otherwise polls try_lock with wait steps;
 * unlock() clears both markers before it releases the mutex.
 */
#include "core/dlock.h"

#include "core/clock.h"
#include "core/diagnostics.h"

namespace qorva {

DLock::~DLock() {
    if (owningThread() == std::this_thread::get_id()) {
        unlock();
    }
    // A holder on another thread is inside one operation of the owning object; let it finish
    // before the mutex goes away.
    while (!section_.try_lock()) {
        waitStep();
    }
    // The mutex was taken only to learn that it is free, and a locked std::mutex must not be
    // destroyed.
    section_.unlock();
}

bool DLock::lock(long limitMs) {
    // A limit of zero or less gives deadline 0, which the loop below reads as waiting without end.
    const std::int64_t deadline = limitMs <= 0 ? 0 : milliseconds() + limitMs;
    const std::thread::id self = std::this_thread::get_id();
    // Only the holding thread ever stores its own id in owner_, so seeing it here proves a hold
    // without touching the mutex.
    if (owner_.load(std::memory_order_acquire) == self) {
        if (locked_.load(std::memory_order_relaxed)) {
            debugPrint("DLock: Trying to aquire CS from the same thread 0x%lX; Lock ID = %ld.",
                       threadNumber(self), static_cast<long>(lockId()));
        }
        return true;
    }
    while (!section_.try_lock()) {
        if (deadline != 0 && milliseconds() > deadline) {
            return false;
        }
        waitStep();
    }
    if (locked_.load(std::memory_order_relaxed)) {
        debugPrint("DLock: Double-lock by thread 0x%lX", threadNumber(self));
    }
    owner_.store(self, std::memory_order_release);
    locked_.store(true, std::memory_order_relaxed);
    return true;
}

void DLock::unlock() {
    const std::thread::id self = std::this_thread::get_id();
    const std::thread::id holder = owner_.load(std::memory_order_acquire);
    if (holder != self) {
        // Releasing a mutex held by another thread (or by nobody) is undefined behaviour, so
        // the call changes nothing.
        debugPrint("DLock: Thread 0x%lX trying to unlock CS owned by the other thread (0x%lX)",
                   threadNumber(self), threadNumber(holder));
        return;
    }
    // Both markers are cleared before the release, because afterwards another thread may take the
    // mutex and store its own id, which a later store here would wipe out.
    locked_.store(false, std::memory_order_relaxed);
    owner_.store(std::thread::id{}, std::memory_order_release);
    section_.unlock();
}

bool DLock::isLocked() const {
    return locked_.load(std::memory_order_relaxed) ||
           owner_.load(std::memory_order_acquire) != std::thread::id{};
}

std::thread::id DLock::owningThread() const {
    return owner_.load(std::memory_order_acquire);
}

void DLock::setLockId(std::int32_t id) {
    if (id >= 0) {
        lockId_.store(id, std::memory_order_relaxed);
    }
}

} // namespace qorva
