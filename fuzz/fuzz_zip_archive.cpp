// Zip archives are outside input: any bytes must unpack without a crash, a hang or unbounded
// memory, and whatever is written must stay inside the target folder. Each run unpacks into a
// private folder inside a sandbox folder and checks that nothing appeared beside it.

#include "core/temp_folder.h"
#include "core/zip_archive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

struct Sandbox {
    std::string root;
    std::string target;
    Sandbox() {
        std::string templ = (std::filesystem::temp_directory_path() / "qorva-fuzz-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr)
            std::abort();
        root = templ;
        target = root + "/target";
        std::filesystem::create_directory(target);
    }
    ~Sandbox() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox sandbox;
    qorva::UnzipLimits limits;
    limits.maxTotalBytes = 1024 * 1024;
    limits.maxEntries = 1000;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)qorva::unzipBytes(bytes, sandbox.target, limits);

    // The sandbox holds the target folder and nothing else.
    std::size_t beside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.root))
        beside += entry.path().filename() != "target" ? 1 : 0;
    if (beside != 0)
        std::abort();
    if (!qorva::emptyFolder(sandbox.target))
        std::abort();
    return 0;
}
