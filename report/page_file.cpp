/*
 * Saves a QImage's bitmap as a fixed header (size, format, line stride) followed by the pixel
 * bytes in LZ4 chunks, and loads it back. writePageFile and readPageFile share the header layout
 * and chunk framing, so a change to either must be made in both. Writing removes the new file on
 * any failure; reading returns a null image at the first check that fails.
 */
#include "report/page_file.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <lz4.h>
#include <unistd.h>
#include <vector>

namespace qorva {

namespace {

constexpr std::array<char, 8> kMagic = {'Q', 'O', 'R', 'V', 'A', 'P', 'G', '2'};
// No report page comes near this; a header that claims more is not one of ours.
constexpr std::uint32_t kMaxSide = 20000;
// Uncompressed bytes per chunk; all chunks but the last hold exactly this many, so the reader
// knows each chunk's length from what is left.
constexpr int kChunk = 256 * 1024;
// The high bit of a chunk size flags a stored chunk; sizes never reach it, since a chunk holds at
// most 262144 bytes.
constexpr std::uint32_t kStoredChunk = 0x80000000u;

// Written and read as raw bytes, so the file keeps this machine's byte order.
struct Header {
    std::array<char, 8> magic;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t format;
    std::uint32_t bytesPerLine;
};

// Retries on EINTR and resumes after partial writes; a zero-byte write counts as failure.
bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Fails at end of file too, which is how a truncated page file is caught.
bool readAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Closes on scope exit, so every early return closes the file; release hands the descriptor over
// for a checked close.
class Fd {
public:
    explicit Fd(int fd)
        : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The bitmap goes in chunks, each compressed on its own: [u32 size][size bytes]. A chunk that
// does not shrink is stored as it is, its size marked with kStoredChunk.
bool compressInto(int fd, const QImage& image) {
    const std::size_t bound = static_cast<std::size_t>(LZ4_compressBound(kChunk));
    std::vector<char> out(bound);
    const auto* in = reinterpret_cast<const char*>(image.constBits());
    std::size_t left = static_cast<std::size_t>(image.sizeInBytes());
    while (left > 0) {
        const int take = static_cast<int>(std::min<std::size_t>(left, kChunk));
        const int packed = LZ4_compress_default(in, out.data(), take, static_cast<int>(bound));
        // Example: a 262144-byte chunk of noise that packs to 262200 bytes is stored raw, its size
        // written as 0x80040000.
        const bool stored = packed <= 0 || packed >= take;
        const std::uint32_t size = stored ? (static_cast<std::uint32_t>(take) | kStoredChunk)
                                          : static_cast<std::uint32_t>(packed);
        if (!writeAll(fd, &size, sizeof size) ||
            !writeAll(fd, stored ? in : out.data(),
                      static_cast<std::size_t>(stored ? take : packed)))
            return false;
        in += take;
        left -= static_cast<std::size_t>(take);
    }
    return true;
}

} // namespace

bool writePageFile(std::string_view path, const QImage& image, std::string* error) {
    const std::string name(path);
    const auto failed = [&](int code) {
        if (error != nullptr)
            *error = std::strerror(code);
        return false;
    };
    if (image.isNull())
        return failed(EINVAL);
    Fd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return failed(errno);
    Header header{kMagic, static_cast<std::uint32_t>(image.width()),
                  static_cast<std::uint32_t>(image.height()),
                  static_cast<std::uint32_t>(image.format()),
                  static_cast<std::uint32_t>(image.bytesPerLine())};
    // Cleared so that a failure which sets no errno, such as a zero-byte write, is reported as
    // EIO.
    errno = 0;
    const bool ok = writeAll(fd.get(), &header, sizeof header) && compressInto(fd.get(), image);
    const int code = errno != 0 ? errno : EIO;
    // The close is checked too, because a write error can surface only there; on any failure the
    // partial file is unlinked.
    if (!ok || ::close(fd.release()) != 0) {
        ::unlink(name.c_str());
        return failed(ok ? errno : code);
    }
    return true;
}

QImage readPageFile(std::string_view path) {
    Fd fd(::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC));
    Header header{};
    if (fd.get() < 0 || !readAll(fd.get(), &header, sizeof header) || header.magic != kMagic ||
        header.width == 0 || header.height == 0 || header.width > kMaxSide ||
        header.height > kMaxSide || header.format >= QImage::NImageFormats)
        return {};
    QImage image(static_cast<int>(header.width), static_cast<int>(header.height),
                 static_cast<QImage::Format>(header.format));
    if (image.isNull() || static_cast<std::uint32_t>(image.bytesPerLine()) != header.bytesPerLine)
        return {};
    auto* out = reinterpret_cast<char*>(image.bits());
    std::size_t left = static_cast<std::size_t>(image.sizeInBytes());
    std::vector<char> in(static_cast<std::size_t>(LZ4_compressBound(kChunk)));
    while (left > 0) {
        const int want = static_cast<int>(std::min<std::size_t>(left, kChunk));
        std::uint32_t size = 0;
        if (!readAll(fd.get(), &size, sizeof size))
            return {};
        const bool stored = (size & kStoredChunk) != 0;
        const std::uint32_t bytes = size & ~kStoredChunk;
        // A stored chunk must be exactly the expected length, since its bytes are copied straight
        // into the image.
        if (bytes == 0 || bytes > in.size() ||
            (stored && bytes != static_cast<std::uint32_t>(want)))
            return {};
        if (stored) {
            if (!readAll(fd.get(), out, bytes))
                return {};
        } else if (!readAll(fd.get(), in.data(), bytes) ||
                   LZ4_decompress_safe(in.data(), out, static_cast<int>(bytes), want) != want) {
            return {};
        }
        out += want;
        left -= static_cast<std::size_t>(want);
    }
    // Bytes after the last chunk: not a file this program wrote.
    char extra = 0;
    // read returns 0 only at end of file; an extra byte or a read error both yield a null image.
    if (::read(fd.get(), &extra, 1) != 0)
        return {};
    return image;
}

} // namespace qorva
