/*
 * Implements ULock over a recursive mutex polled with try_lock. It records the holding thread and
 * the nesting depth, so unlock and the destructor act only for the holder.
 */
#include "core/ulock.h"

#include <chrono>

namespace qorva {

ULock::~ULock() {
    // Unlocks once per level still held, until depth reaches 0 and the owner is cleared.
    while (owner_.load(std::memory_order_acquire) == std::this_thread::get_id()) {
        unlock();
    }
}

void ULock::lock() {
    while (!section_.try_lock()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ++depth_;
    owner_.store(std::this_thread::get_id(), std::memory_order_release);
    locked_.store(true, std::memory_order_relaxed);
}

void ULock::unlock() {
    if (owner_.load(std::memory_order_acquire) != std::this_thread::get_id()) {
        return;
    }
    if (--depth_ == 0) {
        locked_.store(false, std::memory_order_relaxed);
        owner_.store(std::thread::id{}, std::memory_order_release);
    }
    section_.unlock();
}

} // namespace qorva
