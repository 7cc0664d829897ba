#pragma once

// Unpacking zip archives into a folder (the help pages are shipped as one). An archive is outside
// input: every entry must land inside the target folder as a plain file or folder. Entries with
// absolute paths, ".." steps, backslashes, symbolic links or other special file types are refused
// and the rest is unpacked; nothing is ever written through a symbolic link found in the target.
// The total number of bytes written is bounded, so a small archive cannot fill the disk.

#include <cstdint>
#include <string_view>

namespace qorva {

struct UnzipLimits {
    std::uint64_t maxTotalBytes = 256ull * 1024 * 1024; // unpacked bytes of all entries together
    std::uint32_t maxEntries = 20000;                   // entries looked at, refused ones included
};

struct UnzipResult {
    bool opened = false;   // the archive could be read and the target folder opened
    bool complete = false; // every entry was looked at (no read error, no limit reached)
    int unpacked = 0;      // files written
    int refused = 0;       // entries skipped as unsafe, damaged, or beyond the size limit
};

// Unpacks the archive at zipPath (or held in bytes) into the existing folder target. Folders
// named by entries are created as needed; an existing file of the same name is replaced.
UnzipResult unzipFile(std::string_view zipPath, std::string_view target,
                      const UnzipLimits& limits = {});
UnzipResult unzipBytes(std::string_view bytes, std::string_view target,
                       const UnzipLimits& limits = {});

// True when name may be unpacked: relative, with "/" as its only separator, and without ".."
// steps or control characters. Empty steps and "." steps are harmless and allowed.
bool isSafeEntryName(std::string_view name);

} // namespace qorva
