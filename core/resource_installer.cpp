/*
 * Decides at start-up whether the data folder needs its files again and, if so, empties DATA and
 * HELP, writes each resource into DATA and unpacks ".zip" files into HELP. run compares recorded
 * and current builds through packVersion and versionNeedsInstall, also reinstalls when either
 * folder is missing, and fills an Outcome that installOne updates resource by resource. Only a
 * failed write stops the loop; a refused name, a folder that cannot be made or an incomplete
 * archive mark the outcome incomplete and the loop goes on.
 */
#include "core/resource_installer.h"

#include "core/files.h"
#include "core/paths.h"
#include "core/temp_folder.h"
#include "core/text.h"
#include "core/zip_archive.h"

#include <cstdlib>
#include <utility>

namespace qorva {

namespace {

// Selects the fourth version field, the build number, of a packed version.
constexpr std::uint32_t kBuildMask = 0xFFu;

// A resource name becomes a file name in DATA; anything that could reach elsewhere is skipped.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

} // namespace

ResourceInstaller::ResourceInstaller(std::string_view dataFolder, LogSink log)
    : dataFolder_(dataFolder)
    , log_(std::move(log)) {}

UString ResourceInstaller::dataPath() const {
    return joinPath(dataFolder_, "DATA");
}

UString ResourceInstaller::helpPath() const {
    return joinPath(dataFolder_, "HELP");
}

std::uint32_t ResourceInstaller::packVersion(std::string_view version) {
    const std::vector<UString> fields = split(version, ".");
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < fields.size() && i < 4; ++i) {
        // Decimal conversion as atol would do it, but without undefined behaviour on overflow.
        const auto field = static_cast<std::uint32_t>(std::strtol(fields[i].c_str(), nullptr, 10));
        packed += field << (8 * (3 - i));
    }
    return packed;
}

bool ResourceInstaller::versionNeedsInstall(std::string_view recorded, std::string_view current) {
    if (trim(recorded).empty())
        return true;
    const std::uint32_t was = packVersion(recorded);
    const std::uint32_t now = packVersion(current);
    return (now & ~kBuildMask) > (was & ~kBuildMask) || (now & kBuildMask) != (was & kBuildMask);
}

ResourceInstaller::Outcome ResourceInstaller::run(std::string_view recordedVersion,
                                                  std::string_view currentBuild,
                                                  const std::vector<Resource>& resources) const {
    Outcome outcome;
    outcome.fresh = trim(recordedVersion).empty();
    outcome.version = UString(currentBuild);
    const bool needed = versionNeedsInstall(recordedVersion, currentBuild) ||
                        pathKind(dataPath()) != PathKind::Folder ||
                        pathKind(helpPath()) != PathKind::Folder;
    if (!needed) {
        outcome.complete = true;
        return outcome;
    }

    log(format("Resources %s for version %s", outcome.fresh ? "installed" : "updated",
               outcome.version.c_str()));
    outcome.installed = true;
    // Both folders are emptied before filling, so files left by the earlier build do not remain.
    emptyFolder(dataPath());
    emptyFolder(helpPath());
    outcome.complete = true;
    for (const Resource& resource : resources) {
        if (!installOne(resource, outcome)) {
            outcome.complete = false;
            break;
        }
    }
    return outcome;
}

bool ResourceInstaller::installOne(const Resource& resource, Outcome& outcome) const {
    const UString data = dataPath();
    if (!isPlainFileName(resource.name)) {
        log(format("Resource name refused: %s", UString(resource.name).c_str()));
        outcome.complete = false;
        // Returning true lets run go on with the next resource; only the outcome records the skip.
        return true;
    }
    if (!makeFolders(data)) {
        outcome.complete = false;
        return true;
    }
    // An empty resource writes no file and is not counted.
    if (resource.bytes.empty())
        return true;

    const UString path = joinPath(data, resource.name);
    int error = 0;
    if (!writeFileAtomically(path, resource.bytes, &error)) {
        log(format("Cannot install %s (error %d)", path.c_str(), error));
        return false;
    }
    ++outcome.filesWritten;

    if (!equalsNoCase(splitPath(resource.name).extension, ".zip"))
        return true;
    const UString help = helpPath();
    if (!makeFolders(help)) {
        outcome.complete = false;
        return true;
    }
    const UnzipResult unpacked = unzipFile(path, help);
    outcome.pagesUnpacked += unpacked.unpacked;
    // Pages counted above stay counted even when part of the archive was refused.
    if (!unpacked.opened || !unpacked.complete || unpacked.refused > 0) {
        log(format("Archive %s: %d files unpacked, %d entries refused%s",
                   UString(resource.name).c_str(), unpacked.unpacked, unpacked.refused,
                   unpacked.opened && unpacked.complete ? "" : ", archive not read to its end"));
        outcome.complete = false;
    }
    // Once unpacking was tried the archive is removed from DATA in every case, yet it stays
    // counted in filesWritten.
    deleteFile(path);
    return true;
}

void ResourceInstaller::log(std::string_view line) const {
    if (log_)
        log_(line);
}

} // namespace qorva
