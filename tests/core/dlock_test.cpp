/*
 * Exercises DLock, which records its owning thread, lets the holder lock again without a second
 * hold, can give up after a time limit and runs a per-thread wait pump while blocked. Also covers
 * DAutoLock, ULock and debugPrint. Holder keeps a lock taken on another thread until told to let
 * go. PumpScope installs a pump for one test. DiagnosticCapture enables QORVA_DEBUG and captures
 * stderr so that diagnostic text can be matched.
 */
#include "core/clock.h"
#include "core/dauto_lock.h"
#include "core/diagnostics.h"
#include "core/dlock.h"
#include "core/ulock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <thread>

using namespace qorva;

namespace {

// Turns diagnostics on and captures standard error for the lifetime of the object.
class DiagnosticCapture {
public:
    DiagnosticCapture() {
        setenv("QORVA_DEBUG", "1", 1);
        testing::internal::CaptureStderr();
    }
    // Ends the capture even when take() was never called, so stderr is restored for later tests.
    ~DiagnosticCapture() {
        if (!taken_) {
            testing::internal::GetCapturedStderr();
        }
        unsetenv("QORVA_DEBUG");
    }
    std::string take() {
        taken_ = true;
        return testing::internal::GetCapturedStderr();
    }

private:
    bool taken_ = false;
};

// Counts overlapping matches, because each search resumes one character after the previous match.
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) {
        ++n;
    }
    return n;
}

// Another thread takes the lock and keeps it until release() is called.
class Holder {
public:
    // Returns only once the other thread holds the lock, so every test starts with the lock owned
    // elsewhere. The thread touches the local promise only before set_value, and the constructor
    // waits for that.
    explicit Holder(Locker& lock) {
        std::promise<void> taken;
        auto takenFuture = taken.get_future();
        thread_ = std::thread([this, &lock, &taken] {
            lock.lock(-1);
            id_ = std::this_thread::get_id();
            taken.set_value();
            // Spins with yield instead of blocking, so that release() can be called from a pump
            // running on the waiting thread.
            while (!release_.load()) {
                std::this_thread::yield();
            }
            // Set before unlocking, so a waiter that gets the lock always sees true.
            released_ = true;
            lock.unlock();
        });
        takenFuture.wait();
    }
    // Releases before joining; otherwise join would wait forever.
    ~Holder() {
        release();
        thread_.join();
    }
    void release() { release_ = true; }
    // Set by the holder just before it unlocks.
    bool released() const { return released_.load(); }
    std::thread::id id() const { return id_; }

private:
    std::atomic<bool> release_{false};
    std::atomic<bool> released_{false};
    std::thread::id id_;
    std::thread thread_;
};

// Installs a wait pump on this thread for one test.
class PumpScope {
public:
    // Installing an empty function on destruction removes the pump again.
    explicit PumpScope(std::function<void()> pump) { setWaitPump(std::move(pump)); }
    ~PumpScope() { setWaitPump({}); }
    PumpScope(const PumpScope&) = delete;
    PumpScope& operator=(const PumpScope&) = delete;
};

} // namespace

// The second lock() returns true and writes one diagnostic. A single unlock() then frees the lock,
// so reentry is not counted. The negative id is ignored, so the message still shows 7.
TEST(DLock, ReentryByTheHolderIsAnsweredWithoutASecondHold) {
    DLock lock;
    lock.setLockId(7);
    lock.setLockId(-3); // ignored
    DiagnosticCapture capture;
    EXPECT_TRUE(lock.lock(-1));
    EXPECT_TRUE(lock.lock(-1));
    EXPECT_EQ(lock.owningThread(), std::this_thread::get_id());
    lock.unlock();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_EQ(lock.owningThread(), std::thread::id{});
    const std::string out = capture.take();
    EXPECT_EQ(countOf(out, "DLock: Trying to aquire CS from the same thread 0x"), 1) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("same thread 0x[0-9A-F]+; Lock ID = 7\\.\r\n")))
        << out;
}

// An unlock from a thread that does not own the lock leaves it held, and logs both thread numbers
// in hex.
TEST(DLock, UnlockByANonHolderIsRefused) {
    DLock lock;
    Holder holder(lock);
    DiagnosticCapture capture;
    lock.unlock();
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(lock.owningThread(), holder.id());
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "DLock: Thread 0x%lX trying to unlock CS owned by the other thread (0x%lX)\r\n",
                  threadNumber(std::this_thread::get_id()), threadNumber(holder.id()));
    EXPECT_NE(capture.take().find(expected), std::string::npos);
    holder.release();
}

// The lower bound of 45 allows for clock granularity around the 50 ms limit.
TEST(DLock, TimeLimitEndsTheWait) {
    DLock lock;
    Holder holder(lock);
    const auto start = milliseconds();
    EXPECT_FALSE(lock.lock(50));
    const auto waited = milliseconds() - start;
    EXPECT_GE(waited, 45);
    EXPECT_LT(waited, 10000);
    EXPECT_EQ(lock.owningThread(), holder.id());
}

// The waiting thread keeps running its pump: here the pump is what lets the holder go, so the
// lock is only acquired when the wait pumps, and only when a limit of -1 or 0 lets it wait that
// long.
TEST(DLock, UnlimitedWaitPumpsUntilTheHolderLetsGo) {
    // The pump releases the holder on its 500th call. A successful lock therefore proves the wait
    // called the pump at least 500 times, for both unlimited forms.
    for (const long limit : {-1L, 0L}) {
        DLock lock;
        Holder holder(lock);
        int pumped = 0;
        PumpScope pump([&] {
            if (++pumped == 500) {
                holder.release();
            }
        });
        EXPECT_TRUE(lock.lock(limit)) << limit;
        EXPECT_TRUE(holder.released()) << limit;
        EXPECT_GE(pumped, 500) << limit;
        lock.unlock();
    }
}

// The other thread's 100 calls never reach the pump, while the installing thread's single call
// does.
TEST(DLock, PumpRunsOnlyOnTheThreadThatInstalledIt) {
    std::atomic<int> foreignCalls{0};
    int ownCalls = 0;
    const auto installer = std::this_thread::get_id();
    PumpScope pump([&] {
        if (std::this_thread::get_id() == installer) {
            ++ownCalls;
        } else {
            ++foreignCalls;
        }
    });
    std::thread other([] {
        for (int i = 0; i < 100; ++i) {
            waitStep();
        }
    });
    other.join();
    waitStep();
    EXPECT_EQ(foreignCalls.load(), 0);
    EXPECT_EQ(ownCalls, 1);
}

// A waitStep made inside the pump does not call the pump again, so the depth never exceeds 1.
TEST(DLock, PumpThatWaitsDoesNotRecurse) {
    int depth = 0;
    int deepest = 0;
    PumpScope pump([&] {
        ++depth;
        deepest = std::max(deepest, depth);
        waitStep();
        --depth;
    });
    waitStep();
    EXPECT_EQ(deepest, 1);
}

// A DAutoLock on a lock this thread already holds reports acquired() false and leaves the lock
// held when it goes out of scope. On a free lock it takes the lock and frees it at scope end.
TEST(DLock, ScopedHolderOnALockAlreadyHeldLeavesItAlone) {
    DLock lock;
    ASSERT_TRUE(lock.lock(-1));
    {
        DAutoLock hold(lock);
        EXPECT_FALSE(hold.acquired());
    }
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(lock.owningThread(), std::this_thread::get_id());
    lock.unlock();

    {
        DAutoLock hold(lock);
        EXPECT_TRUE(hold.acquired());
        EXPECT_EQ(lock.owningThread(), std::this_thread::get_id());
    }
    EXPECT_FALSE(lock.isLocked());
}

// Destroying a DLock held by another thread waits, pumping, until the holder unlocks. Here the
// pump releases the holder, so reset() returns.
TEST(DLock, DestructionWaitsForAnotherHolder) {
    auto lock = std::make_unique<DLock>();
    Holder holder(*lock);
    PumpScope pump([&] { holder.release(); });
    lock.reset();
    EXPECT_TRUE(holder.released());
}

TEST(DLock, DestructionReleasesTheDestroyingThreadsOwnHold) {
    auto lock = std::make_unique<DLock>();
    ASSERT_TRUE(lock->lock(-1));
    lock.reset(); // must not wait for itself
    SUCCEED();
}

// The second lock() keeps retrying until the holder lets go after about 30 ms. An unlock by a
// thread that does not hold the lock is ignored. The holder's second lock is counted: one unlock
// leaves the lock held, and only the next unlock frees it.
TEST(ULock, RetriesUntilTheHolderLetsGo) {
    ULock lock;
    std::promise<void> taken;
    std::atomic<bool> released{false};
    std::thread holder([&] {
        lock.lock();
        taken.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        released = true;
        lock.unlock();
    });
    taken.get_future().wait();
    EXPECT_TRUE(lock.isLocked());
    lock.unlock(); // not the holder: ignored
    EXPECT_TRUE(lock.isLocked());
    lock.lock();
    EXPECT_TRUE(released.load());
    lock.lock(); // the holder may lock again
    lock.unlock();
    EXPECT_TRUE(lock.isLocked());
    lock.unlock();
    EXPECT_FALSE(lock.isLocked());
    holder.join();
}

// Nothing is written without QORVA_DEBUG. With it set, each message ends in CR LF and is cut to
// 16383 characters.
TEST(Diagnostics, WrittenWithCrLfOnlyWhenEnabled) {
    testing::internal::CaptureStderr();
    unsetenv("QORVA_DEBUG");
    debugPrint("quiet %d", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    DiagnosticCapture capture;
    debugPrint("value %d of %s", 3, "four");
    debugPrint("%s", std::string(20000, 'x').c_str());
    EXPECT_EQ(capture.take(), "value 3 of four\r\n" + std::string(16383, 'x') + "\r\n");
}
