#pragma once

// An advisory lock (flock) on a file, held until release() or destruction. The lock belongs to
// the open file, not to the process: two FileLock objects of one process on the same file
// exclude each other like two processes do, and a lock of a process that died is gone with it.
// So "nobody holds it" is a reliable sign that the copy of the program that took it has ended.

#include "core/ustring.h"

#include <string_view>

namespace qorva {

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Opens path (created with mode 0600 when create is set; a symbolic link is never followed)
    // and takes the exclusive lock, waiting at most waitMs milliseconds (0: only one try). False
    // when the file cannot be opened or someone else holds the lock to the end.
    bool acquire(std::string_view path, bool create, long waitMs = 0);

    // Drops the lock and closes the file; the file stays.
    void release();

    bool held() const { return fd_ >= 0; }
    const UString& path() const { return path_; }

private:
    int fd_ = -1;
    UString path_;
};

} // namespace qorva
