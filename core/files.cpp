#include "core/files.h"

#include "core/text.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qorva {

namespace {

void setError(int* error, int code) {
    if (error != nullptr)
        *error = code;
}

// Writes all bytes, resuming after interruptions and short writes; returns the count written.
std::size_t writeAll(int fd, std::string_view bytes, int& errorCode) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            errorCode = errno;
            break;
        }
        if (n == 0) {
            errorCode = EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// The real file behind a symbolic link, so that replacing it keeps the link.
std::string resolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

std::string temporaryName(const std::string& target) {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    std::mt19937 rng(seed() ^ (counter.fetch_add(1) * 2654435761u));
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string name = target + '.';
    for (int i = 0; i < 6; ++i)
        name += kChars[pick(rng)];
    return name;
}

// Makes the temporary file durable and gives it the old file's permissions; false with errno
// in errorCode on failure.
bool finishTemporary(int fd, const struct stat* old, int& errorCode) {
    if (old != nullptr) {
        // Best effort: a user may not be able to hand the file to its old owner.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid())
            (void)::fchown(fd, old->st_uid, old->st_gid);
        if (::fchmod(fd, old->st_mode & 07777) != 0) {
            errorCode = errno;
            return false;
        }
    }
    if (::fsync(fd) != 0) {
        errorCode = errno;
        return false;
    }
    return true;
}

void syncFolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<std::string> readWholeFile(std::string_view path) {
    if (path.empty())
        return std::nullopt;
    // Only a regular file is read: a pipe would wait for a writer (opening it, or reading it)
    // for ever, and a device may never end.
    const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    if (st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    bool failed = false;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (failed || bytes.empty())
        return std::nullopt;
    return bytes;
}

bool writeFileAtomically(std::string_view path, std::string_view bytes, int* error, Links links) {
    if (path.empty()) {
        setError(error, ENOENT);
        return false;
    }
    const std::string given(path);
    struct stat entry {};
    const bool isLink = ::lstat(given.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
    const bool follow = isLink && links == Links::Follow;
    const std::string target = follow ? resolveTarget(given) : given;
    struct stat old {};
    // Without following, a link is only a name to be replaced; otherwise what it leads to
    // counts (a link to the terminal or to a pipe, as /proc/self/fd/1 is, too).
    const bool hadOld = isLink && !follow ? false : ::stat(target.c_str(), &old) == 0;
    if (hadOld && S_ISDIR(old.st_mode)) {
        setError(error, EISDIR);
        return false;
    }
    if (hadOld && !S_ISREG(old.st_mode)) {
        setError(error, kNotRegularFile);
        return false;
    }

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryName(target);
        // 0666 lets the umask decide for a new file; an old file's mode is copied below.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        setError(error, errno);
        return false;
    }

    int errorCode = 0;
    bool ok = writeAll(fd, bytes, errorCode) == bytes.size() &&
              finishTemporary(fd, hadOld ? &old : nullptr, errorCode);
    if (::close(fd) != 0 && ok) {
        errorCode = errno;
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        errorCode = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        setError(error, errorCode);
        return false;
    }
    syncFolderOf(target);
    setError(error, 0);
    return true;
}

std::string describeWriteError(int error) {
    if (error == kNotRegularFile)
        return "it is not a regular file";
    if (error == EISDIR)
        return "it is a folder";
    return std::strerror(error);
}

std::size_t writeWholeFile(std::string_view path, std::string_view bytes, bool append, int* error) {
    if (!append)
        return writeFileAtomically(path, bytes, error) ? bytes.size() : 0;
    const int fd =
        ::open(std::string(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        setError(error, errno);
        return 0;
    }
    int errorCode = 0;
    const std::size_t written = writeAll(fd, bytes, errorCode);
    if (::close(fd) != 0 && errorCode == 0)
        errorCode = errno;
    setError(error, errorCode);
    return written;
}

std::size_t writeTextFile(std::string_view path, std::string_view text, std::string_view encoding,
                          int* error) {
    if (encoding != "utf-8")
        return writeWholeFile(path, text, false, error);
    const std::string bytes = "\xEF\xBB\xBF" + toValidUtf8(text);
    return writeWholeFile(path, bytes, false, error);
}

} // namespace qorva
