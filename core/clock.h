#pragma once

// Time in milliseconds and the single step that every waiting loop of the program performs.
//
// A waiting thread never blocks in the kernel for longer than one short sleep, and the thread
// that installed the wait pump (the GUI thread) keeps processing its pending events while it
// waits, so the window keeps repainting and answering during a wait for a lock.

#include <cstdint>
#include <functional>

namespace qorva {

// A monotonic tick count in milliseconds; only differences between two readings mean anything.
std::int64_t milliseconds() noexcept;

// One pass of a waiting loop: runs the wait pump when the calling thread installed it, then
// paces the caller: a 1 ms sleep on every 64th pass of the whole process, otherwise a yield of
// the time slice on every 10th pass.
void waitStep();

// Installs the function that processes the pending events of the calling thread during waits,
// or removes it when pump is empty. The pump only ever runs on the thread that installed it;
// waits on every other thread only pace. A pump that itself waits does not recurse into the pump.
void setWaitPump(std::function<void()> pump);

} // namespace qorva
