/*
 * Builds test archives with minizip, one deflated entry per ZipEntry. Each entry stores its Unix
 * mode, so links, pipes and folders can be described by mode bits alone.
 */
#pragma once

// Writes zip archives for tests, including entries no honest archiver would make.

#include <minizip/zip.h>
#include <string>
#include <vector>

namespace qorva::test {

struct ZipEntry {
    std::string name;
    std::string bytes;
    unsigned unixMode = 0100644; // file type and permission bits, as stored by Unix archivers
};

inline bool makeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        // Unix archivers keep the mode in the upper 16 bits of the external attributes.
        info.external_fa = static_cast<uLong>(entry.unixMode) << 16;
        // Version made by: host 3 (Unix) in the high byte, and 20 (version 2.0) in the low byte.
        constexpr uLong kMadeOnUnix = (3u << 8) | 20u;
        // Once a step fails, ok stays false and && skips every later call, yet zipClose still runs
        // to release the handle.
        ok =
            ok &&
            zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, kMadeOnUnix, 0, 0) == ZIP_OK &&
            zipWriteInFileInZip(zip, entry.bytes.data(),
                                static_cast<unsigned>(entry.bytes.size())) == ZIP_OK &&
            zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace qorva::test
