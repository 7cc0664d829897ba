/*
 * Unpacks a zip archive, given as a file path or as bytes in memory, into a target folder through
 * minizip, within limits on entry count and total bytes. unzipBytes puts the bytes behind a table
 * of memory callbacks. Both paths reach extractAll, which opens the target folder, runs an
 * Extractor and closes the archive. The Extractor walks the entries in order and checks each name
 * and type. It then opens or creates the folders step by step relative to the target without
 * following links, and writes each file under a temporary name before renaming it into place. Once
 * the byte limit is hit, every later entry is counted as refused.
 */
#include "core/zip_archive.h"

#include "core/text.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <minizip/unzip.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qorva {

namespace {

// An archive held in memory, read through minizip's file interface.
struct MemoryArchive {
    // Borrowed from the caller's bytes; it is read only until extractAll closes the archive.
    const char* data = nullptr;
    ZPOS64_T size = 0;
    ZPOS64_T pos = 0;
};

voidpf ZCALLBACK memoryOpen(voidpf opaque, const void* /*name*/, int mode) {
    // Only plain read opens are accepted; any write mode gets a null stream, so minizip fails to
    // open.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    auto* archive = static_cast<MemoryArchive*>(opaque);
    archive->pos = 0;
    return archive;
}

uLong ZCALLBACK memoryRead(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size) {
    auto* archive = static_cast<MemoryArchive*>(stream);
    // Example: size 100, pos 90, a request of 64 bytes copies 10 and leaves pos at 100; at or past
    // the end it copies 0.
    const ZPOS64_T left = archive->pos < archive->size ? archive->size - archive->pos : 0;
    const ZPOS64_T n = size < left ? size : left;
    std::memcpy(buffer, archive->data + archive->pos, static_cast<std::size_t>(n));
    archive->pos += n;
    return static_cast<uLong>(n);
}

// Writing is never supported; 0 bytes are reported as written.
uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf /*opaque*/, voidpf stream) {
    return static_cast<MemoryArchive*>(stream)->pos;
}

long ZCALLBACK memorySeek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
    auto* archive = static_cast<MemoryArchive*>(stream);
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = archive->pos;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = archive->size;
        break;
    default:
        return -1;
    }
    // The test avoids overflow by subtracting instead of adding. With size 100, pos 60 and a
    // SEEK_CUR offset of 50, base 60 exceeds 100 - 50 and the seek fails. Since offsets are
    // unsigned, only offset 0 works from the end.
    if (offset > archive->size || base > archive->size - offset)
        return -1;
    archive->pos = base + offset;
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf) {
    return 0;
}
int ZCALLBACK memoryError(voidpf, voidpf) {
    return 0;
}

// Owns one descriptor and closes it when destroyed or reassigned; it can be moved but not copied.
class Fd {
public:
    explicit Fd(int fd = -1)
        : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept
        : fd_(other.fd_) {
        other.fd_ = -1;
    }
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// O_NOFOLLOW with O_DIRECTORY makes openat fail when the step itself is a symbolic link, so a
// planted link cannot lead outside the target.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folder name inside parent, created when missing; never a symbolic link.
Fd openChildFolder(int parent, const std::string& name) {
    Fd fd(::openat(parent, name.c_str(), kFolderFlags));
    // Only a missing folder is created; any other failure, such as a link in the way, gives an
    // invalid Fd.
    if (!fd.valid() && errno == ENOENT) {
        // EEXIST is tolerated in case the folder appeared between the two calls; it is then opened
        // like any other.
        if (::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST)
            return Fd();
        fd = Fd(::openat(parent, name.c_str(), kFolderFlags));
    }
    return fd;
}

// The steps of a safe entry name without empty and "." steps.
std::vector<std::string> entrySteps(std::string_view name) {
    std::vector<std::string> steps;
    // "a//./b/" gives the steps "a" and "b".
    for (UString& step : split(name, "/")) {
        if (!step.empty() && step != ".")
            steps.push_back(std::move(step));
    }
    return steps;
}

// LimitReached differs from Refused because it stops the reading of every later entry.
enum class EntryOutcome { Unpacked, Folder, Refused, LimitReached };

class Extractor {
public:
    Extractor(unzFile zip, int target, const UnzipLimits& limits)
        : zip_(zip)
        , target_(target)
        , limits_(limits) {}

    UnzipResult run() {
        UnzipResult result;
        result.opened = true;
        int status = unzGoToFirstFile(zip_);
        std::uint32_t seen = 0;
        while (status == UNZ_OK) {
            // With maxEntries 3, the fourth entry returns at once, before complete is set.
            if (seen++ >= limits_.maxEntries)
                return result;
            switch (limitReached_ ? EntryOutcome::Refused : extractCurrent()) {
            case EntryOutcome::Unpacked:
                ++result.unpacked;
                break;
            case EntryOutcome::Folder:
                break;
            case EntryOutcome::LimitReached:
                limitReached_ = true;
                [[fallthrough]];
            case EntryOutcome::Refused:
                ++result.refused;
                break;
            }
            status = unzGoToNextFile(zip_);
        }
        // A read error from unzGoToNextFile, or a reached byte limit, leaves complete false.
        result.complete = status == UNZ_END_OF_LIST_OF_FILE && !limitReached_;
        return result;
    }

private:
    EntryOutcome extractCurrent() {
        unz_file_info64 info{};
        // This first call, with no buffers, only learns the name's length; the second call fetches
        // the name itself.
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return EntryOutcome::Refused;
        std::string name(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(zip_, &info, name.data(), info.size_filename, nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            return EntryOutcome::Refused;
        // A zero byte inside the stored name would cut it short on the way to the file system.
        if (name.find('\0') != std::string::npos || !isSafeEntryName(name))
            return EntryOutcome::Refused;
        // Encrypted entries cannot be read; links, devices and pipes are never made.
        const unsigned type = static_cast<unsigned>(info.external_fa >> 16) & S_IFMT;
        // The upper 16 bits of external_fa carry a Unix mode. Type 0 means the archive gives none,
        // and the trailing slash then decides between file and folder.
        if ((info.flag & 1u) != 0 || (type != 0 && type != S_IFREG && type != S_IFDIR))
            return EntryOutcome::Refused;

        // name.back() is safe because isSafeEntryName rejected empty names.
        const bool isFolder = name.back() == '/' || type == S_IFDIR;
        std::vector<std::string> steps = entrySteps(name);
        // "./" holds no steps: as a folder nothing is made, as a file it is refused.
        if (steps.empty())
            return isFolder ? EntryOutcome::Folder : EntryOutcome::Refused;
        // For "a/b/c.txt" the folders are "a" and "b" and the leaf is "c.txt".
        const std::string leaf = isFolder ? std::string() : std::move(steps.back());
        if (!isFolder)
            steps.pop_back();

        // Works on a duplicate, so that each reassignment of parent closes only the previous step
        // and never target_.
        Fd parent(::fcntl(target_, F_DUPFD_CLOEXEC, 0));
        for (const std::string& step : steps) {
            if (!parent.valid())
                break;
            parent = openChildFolder(parent.get(), step);
        }
        if (!parent.valid())
            return EntryOutcome::Refused;
        if (isFolder)
            return EntryOutcome::Folder;
        return writeFile(parent.get(), leaf);
    }

    // Unpacks the current entry beside its final name and renames it into place once it is
    // complete and its checksum matched, so a damaged entry leaves nothing behind.
    EntryOutcome writeFile(int parent, const std::string& leaf) {
        struct stat st {};
        // A folder or link already at the leaf's name is refused; a missing name or a regular file
        // goes on and is replaced by the rename.
        if (::fstatat(parent, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
            return EntryOutcome::Refused;

        std::string temporary;
        Fd out;
        // O_EXCL with O_NOFOLLOW never reuses an existing name or link. Only EEXIST tries the next
        // name, up to 100 times.
        for (int attempt = 0; attempt < 100 && !out.valid(); ++attempt) {
            // For example ".unzip-4321-0"; counter_ keeps rising across entries.
            temporary = format(".unzip-%ld-%u", static_cast<long>(::getpid()), counter_++);
            out = Fd(::openat(parent, temporary.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
            if (!out.valid() && errno != EEXIST)
                break;
        }
        if (!out.valid())
            return EntryOutcome::Refused;

        EntryOutcome outcome = copyCurrent(out.get());
        out.reset();
        // renameat swaps the finished file in one step, replacing any regular file of that name.
        if (outcome == EntryOutcome::Unpacked &&
            ::renameat(parent, temporary.c_str(), parent, leaf.c_str()) != 0)
            outcome = EntryOutcome::Refused;
        if (outcome != EntryOutcome::Unpacked)
            ::unlinkat(parent, temporary.c_str(), 0);
        return outcome;
    }

    EntryOutcome copyCurrent(int out) {
        if (unzOpenCurrentFile(zip_) != UNZ_OK)
            return EntryOutcome::Refused;
        std::array<char, 64 * 1024> buffer{};
        EntryOutcome outcome = EntryOutcome::Unpacked;
        for (;;) {
            // Returns up to 64 KiB of decompressed bytes, 0 at the entry's end, or a negative
            // error.
            const int n = unzReadCurrentFile(zip_, buffer.data(), buffer.size());
            if (n == 0)
                break;
            if (n < 0) {
                outcome = EntryOutcome::Refused;
                break;
            }
            const auto count = static_cast<std::uint64_t>(n);
            // Compared against the remaining budget rather than the sum, so it cannot overflow.
            // With maxTotalBytes 100000, written_ 90000 and a 65536-byte chunk, the limit is
            // reached and this entry's temporary file is removed.
            if (count > limits_.maxTotalBytes - written_) {
                outcome = EntryOutcome::LimitReached;
                break;
            }
            written_ += count;
            if (!writeAll(out, std::string_view(buffer.data(), static_cast<std::size_t>(n)))) {
                outcome = EntryOutcome::Refused;
                break;
            }
        }
        // Reports a checksum mismatch only when the entry was read to its end.
        if (unzCloseCurrentFile(zip_) != UNZ_OK && outcome == EntryOutcome::Unpacked)
            outcome = EntryOutcome::Refused;
        return outcome;
    }

    static bool writeAll(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    unzFile zip_;
    int target_;
    UnzipLimits limits_;
    // Counts bytes across every entry of this run, which is what maxTotalBytes limits.
    std::uint64_t written_ = 0;
    bool limitReached_ = false;
    unsigned counter_ = 0;
};

// A null archive gives the default result; only run sets opened.
UnzipResult extractAll(unzFile zip, std::string_view target, const UnzipLimits& limits) {
    if (zip == nullptr)
        return {};
    UnzipResult result;
    // The target itself may be reached through a link; only the steps below it are opened with
    // O_NOFOLLOW.
    const Fd folder(::open(UString(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        result = Extractor(zip, folder.get(), limits).run();
    // The archive is closed whether or not the target folder opened.
    unzClose(zip);
    return result;
}

} // namespace

// Refuses empty and absolute names, control bytes, DEL, backslashes and any ".." step. "a/../b" is
// refused; "a/..b" is accepted.
bool isSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '\\')
            return false;
    }
    for (const UString& step : split(name, "/")) {
        if (step == "..")
            return false;
    }
    return true;
}

UnzipResult unzipFile(std::string_view zipPath, std::string_view target,
                      const UnzipLimits& limits) {
    if (zipPath.empty())
        return {};
    return extractAll(unzOpen64(UString(zipPath).c_str()), target, limits);
}

UnzipResult unzipBytes(std::string_view bytes, std::string_view target, const UnzipLimits& limits) {
    if (bytes.empty())
        return {};
    // Lives on this frame; extractAll closes the archive before returning, so the callbacks never
    // outlive it.
    MemoryArchive archive{bytes.data(), bytes.size(), 0};
    zlib_filefunc64_def io{};
    io.zopen64_file = memoryOpen;
    io.zread_file = memoryRead;
    io.zwrite_file = memoryWrite;
    io.ztell64_file = memoryTell;
    io.zseek64_file = memorySeek;
    io.zclose_file = memoryClose;
    io.zerror_file = memoryError;
    io.opaque = &archive;
    // memoryOpen ignores this name; the archive comes from io.opaque.
    return extractAll(unzOpen2_64("memory", &io), target, limits);
}

} // namespace qorva
