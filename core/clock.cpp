#include "core/clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace qorva {

namespace {

// Counts the passes of all waiting loops of the process; it only paces the sleeps, so relaxed
// updates are enough.
std::atomic<std::uint64_t> passCounter{0};
constexpr std::uint64_t kPassCounterWrap = 2147483647;

struct WaitPump {
    std::mutex mutex;
    std::function<void()> pump;
    // Read without the mutex on every pass so that threads other than the GUI thread never
    // contend for it.
    std::atomic<std::thread::id> thread{};
};

WaitPump& waitPump() {
    static WaitPump instance;
    return instance;
}

thread_local bool insidePump = false;

void runPump() {
    WaitPump& wp = waitPump();
    if (insidePump || wp.thread.load(std::memory_order_acquire) != std::this_thread::get_id()) {
        return;
    }
    std::function<void()> pump;
    {
        std::lock_guard hold(wp.mutex);
        pump = wp.pump;
    }
    if (!pump) {
        return;
    }
    struct Guard {
        Guard() { insidePump = true; }
        ~Guard() { insidePump = false; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    } guard;
    pump();
}

} // namespace

std::int64_t milliseconds() noexcept {
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void waitStep() {
    runPump();
    std::uint64_t pass = passCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    if (pass > kPassCounterWrap) {
        passCounter.store(0, std::memory_order_relaxed);
        pass = 0;
    }
    if (pass % 64 == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else if (pass % 10 == 0) {
        std::this_thread::yield();
    }
}

void setWaitPump(std::function<void()> pump) {
    WaitPump& wp = waitPump();
    std::lock_guard hold(wp.mutex);
    const bool installed = static_cast<bool>(pump);
    wp.pump = std::move(pump);
    wp.thread.store(installed ? std::this_thread::get_id() : std::thread::id{},
                    std::memory_order_release);
}

} // namespace qorva
