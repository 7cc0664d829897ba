#include "core/ulog.h"

#include "core/file_time.h"
#include "core/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorva {

namespace {

// Writes all of bytes, continuing after short writes and signals; returns what was written.
std::size_t writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace

ULog::~ULog() {
    close();
}

bool ULog::open(std::string_view path, bool truncate) {
    std::lock_guard hold(lock_);
    closeLocked();
    path_ = path;
    // O_APPEND keeps every write at the end, also when another process appends to the file.
    int flags = O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC;
    if (truncate)
        flags |= O_TRUNC;
    fd_ = ::open(path_.c_str(), flags, 0644);
    if (fd_ >= 0) {
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && st.st_size >= kMaxSizeAtOpen) {
            // A log that cannot be emptied is still appended to.
            const int ignored = ::ftruncate(fd_, 0);
            (void)ignored;
        }
    }
    atLineStart_ = true;
    enabled_ = true;
    defaultPrefix_.clear();
    return fd_ >= 0;
}

void ULog::close() {
    std::lock_guard hold(lock_);
    closeLocked();
}

void ULog::closeLocked() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool ULog::isOpen() const {
    std::lock_guard hold(lock_);
    return fd_ >= 0;
}

std::size_t ULog::writeRaw(std::string_view text, bool endLine) {
    if (level() <= 0)
        return 0;
    std::lock_guard hold(lock_);
    if (fd_ < 0)
        return 0;
    UString piece;
    if (atLineStart_) {
        piece = stamp(kDateFormat, kTimeFormat);
        piece += ' ';
    }
    piece += text;
    if (endLine)
        piece += "\r\n";
    atLineStart_ = endLine;
    // One write call, so the piece lands in one go even beside other processes appending.
    return writeAll(fd_, piece);
}

std::size_t ULog::log(std::optional<std::string_view> prefix, std::string_view part1,
                      std::string_view part2) {
    if (level() <= 0 || !enabled())
        return 0;
    std::lock_guard hold(lock_);
    std::size_t written = writeRaw(prefix ? *prefix : std::string_view(defaultPrefix_));
    if (!part1.empty())
        written += writeRaw(part1);
    if (!part2.empty())
        written += writeRaw(part2);
    // Every call ends its line, so the next one starts with its own timestamp.
    written += writeRaw({}, true);
    return written;
}

bool ULog::clean() {
    std::lock_guard hold(lock_);
    closeLocked();
    const UString path = path_;
    if (!path.empty()) {
        // On Linux the folder, not the file's mode, decides deletion; a read-only file goes too.
        deleteFile(path);
    }
    const bool opened = !path.empty() && open(path, false);
    setLevel(2);
    return opened;
}

UString ULog::defaultPrefix() const {
    std::lock_guard hold(lock_);
    return defaultPrefix_;
}

void ULog::setDefaultPrefix(std::string_view prefix) {
    std::lock_guard hold(lock_);
    defaultPrefix_ = prefix;
}

UString ULog::path() const {
    std::lock_guard hold(lock_);
    return path_;
}

} // namespace qorva
