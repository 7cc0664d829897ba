#include "core/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

namespace qorva {

namespace {

constexpr std::size_t kDebugBufferSize = 16384;

// A plain mutex rather than a DLock: the lock reports its own misuse through this output, and
// a lock that reported through itself could recurse.
std::mutex& debugMutex() {
    static std::mutex instance;
    return instance;
}

} // namespace

void debugPrint(const char* format, ...) {
    if (format == nullptr || std::getenv("QORVA_DEBUG") == nullptr) {
        return;
    }
    std::lock_guard hold(debugMutex());
    static char buffer[kDebugBufferSize];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0) {
        return;
    }
    std::size_t length = static_cast<std::size_t>(written);
    if (length >= sizeof buffer) {
        length = sizeof buffer - 1;
    }
    std::fwrite(buffer, 1, length, stderr);
    std::fputs("\r\n", stderr);
    std::fflush(stderr);
}

unsigned long threadNumber(std::thread::id id) noexcept {
    if (id == std::thread::id{}) {
        return 0;
    }
    return static_cast<unsigned long>(std::hash<std::thread::id>{}(id));
}

} // namespace qorva
