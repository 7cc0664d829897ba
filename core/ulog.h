#pragma once

// The program's diagnostic log ("Buffer.log" in the data folder): one line per event, each
// starting with the local date and time "yyyy.MM.dd HH:mm:ss ", then a prefix ("ERR >> " for
// errors), the caller's words and details, CR LF. Any thread may log. A log that cannot be
// opened skips every write silently; write errors are ignored.

#include "core/ustring.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>

namespace qorva {

class ULog {
public:
    // A log of this size or more is emptied when it is opened, so it never grows for long.
    static constexpr long long kMaxSizeAtOpen = 262144;
    static constexpr std::string_view kDateFormat = "yyyy.MM.dd";
    static constexpr std::string_view kTimeFormat = "HH:mm:ss";

    ULog() = default;
    ULog(const ULog&) = delete;
    ULog& operator=(const ULog&) = delete;
    virtual ~ULog();

    // Closes any open file, then opens path for appending (created when missing; emptied with
    // truncate or when it has kMaxSizeAtOpen bytes or more). Enables logging and empties the
    // default prefix. Returns whether a file is open; the path is kept either way.
    bool open(std::string_view path, bool truncate = false);
    void close();
    bool isOpen() const;

    // Writes text (after the timestamp when it starts a line) and, with endLine, CR LF, in one
    // piece that no other writer of this log interleaves with. Returns the number of bytes
    // written: 0 when the level is 0 or below or no file is open.
    std::size_t writeRaw(std::string_view text, bool endLine = false);

    // One line: prefix (the default prefix when none is given), part1 and part2, CR LF. Nothing
    // happens unless the level is above 0 and logging is enabled. The line is written under the
    // log's lock as a whole, so lines of different threads never mix. Returns the bytes written.
    std::size_t log(std::optional<std::string_view> prefix, std::string_view part1 = {},
                    std::string_view part2 = {});

    // Closes the log, deletes its file, opens the same path anew (an empty file) and sets the
    // level to 2. Returns whether the new file is open.
    bool clean();

    int level() const { return level_.load(std::memory_order_relaxed); }
    void setLevel(int level) { level_.store(level, std::memory_order_relaxed); }
    bool enabled() const { return enabled_.load(std::memory_order_relaxed); }
    void setEnabled(bool enabled) { enabled_.store(enabled, std::memory_order_relaxed); }
    UString defaultPrefix() const;
    void setDefaultPrefix(std::string_view prefix);
    UString path() const;

private:
    void closeLocked();

    mutable std::recursive_mutex lock_;
    int fd_ = -1;
    UString path_;
    std::atomic<int> level_{1};
    bool atLineStart_ = true;
    std::atomic<bool> enabled_{true};
    UString defaultPrefix_ = "   ";
};

} // namespace qorva
