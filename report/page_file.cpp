#include "report/page_file.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace qorva {

namespace {

constexpr std::array<char, 8> kMagic = {'Q', 'O', 'R', 'V', 'A', 'P', 'G', '1'};
// No report page comes near this; a header that claims more is not one of ours.
constexpr std::uint32_t kMaxSide = 20000;
constexpr std::size_t kChunk = 256 * 1024;

struct Header {
    std::array<char, 8> magic;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t format;
    std::uint32_t bytesPerLine;
};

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

bool deflateInto(int fd, const QImage& image) {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        return false;
    std::string out(kChunk, '\0');
    const auto* in = image.constBits();
    std::size_t left = static_cast<std::size_t>(image.sizeInBytes());
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const std::size_t take = std::min<std::size_t>(left, kChunk);
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(take);
        in += take;
        left -= take;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            if (deflate(&z, flush) == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            ok = writeAll(fd, out.data(), out.size() - z.avail_out);
        } while (ok && z.avail_out == 0);
    }
    deflateEnd(&z);
    return ok;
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
    errno = 0;
    const bool ok = writeAll(fd.get(), &header, sizeof header) && deflateInto(fd.get(), image);
    const int code = errno != 0 ? errno : EIO;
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
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_out = image.bits();
    z.avail_out = static_cast<uInt>(image.sizeInBytes());
    std::string in(kChunk, '\0');
    int status = Z_OK;
    while (status == Z_OK) {
        const ssize_t n = ::read(fd.get(), in.data(), in.size());
        if (n <= 0)
            break;
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = static_cast<uInt>(n);
        while (z.avail_in > 0 && status == Z_OK)
            status = inflate(&z, Z_NO_FLUSH);
    }
    const bool whole = status == Z_STREAM_END && z.avail_out == 0;
    inflateEnd(&z);
    return whole ? image : QImage();
}

} // namespace qorva
