// Build tool: packs files into a zip archive that is the same byte for byte on every build and
// every machine. Entries are sorted by name and carry a fixed time, fixed permissions and no
// owner, so the archive embedded in the program changes only when a packed file changes.
//
// usage: qorva-pack-zip OUTPUT.zip BASE-FOLDER NAME...   (names relative to BASE-FOLDER)

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <minizip/zip.h>
#include <string>
#include <vector>

namespace {

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool addEntry(zipFile zip, const std::string& name, const std::string& bytes) {
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2026; // 2026-01-01 00:00:00
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    info.external_fa = 0100644ul << 16; // a plain file, rw-r--r--
    constexpr uLong kMadeOnUnix = (3ul << 8) | 20ul;
    return zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, 9, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                   nullptr, 0, kMadeOnUnix, 0, 0) == ZIP_OK &&
           zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
           zipCloseFileInZip(zip) == ZIP_OK;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT.zip BASE-FOLDER NAME...\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    const std::string base = argv[2];
    std::vector<std::string> names(argv + 3, argv + argc);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());

    // Written beside the target and renamed, so an interrupted build leaves no broken archive.
    const std::string partial = output + ".part";
    zipFile zip = zipOpen64(partial.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        std::fprintf(stderr, "cannot create %s\n", partial.c_str());
        return 1;
    }
    bool ok = true;
    for (const std::string& name : names) {
        std::string bytes;
        if (!readFile(base + "/" + name, bytes) || !addEntry(zip, name, bytes)) {
            std::fprintf(stderr, "cannot pack %s/%s\n", base.c_str(), name.c_str());
            ok = false;
            break;
        }
    }
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok || std::rename(partial.c_str(), output.c_str()) != 0) {
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}
