#pragma once

// Installation of the files the program carries (layout and style files, the help archive) into
// the data folder: DATA receives every file, and a ".zip" among them is unpacked into HELP and
// not kept. It runs at start-up when the build differs from the one recorded in the properties
// store, or when DATA or HELP is missing, so a user's edits of the installed files last until
// the next build.

#include "core/ustring.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace qorva {

class ResourceInstaller {
public:
    // One file to install: its name in DATA and its bytes (typically embedded in the program).
    struct Resource {
        std::string_view name;
        std::string_view bytes;
    };

    struct Outcome {
        bool installed = false; // DATA and HELP were emptied and filled again
        bool fresh = false;     // no version was recorded before
        UString version;        // the build to record as "version", whether or not installed
        int filesWritten = 0;   // files written into DATA (the archive included)
        int pagesUnpacked = 0;  // files unpacked into HELP
        bool complete = false;  // every resource was installed without a failure
    };

    using LogSink = std::function<void(std::string_view)>;

    // The data folder receives DATA and HELP; log receives the installation lines.
    explicit ResourceInstaller(std::string_view dataFolder, LogSink log = {});

    // "a.b.c.d" as (a << 24) + (b << 16) + (c << 8) + d; fields past the fourth are ignored,
    // missing or empty ones count 0.
    static std::uint32_t packVersion(std::string_view version);

    // Whether the build current replaces the recorded one: a different build number (the low 8
    // bits), or a higher major, minor or release with the build number cleared. Nothing recorded
    // always needs an installation.
    static bool versionNeedsInstall(std::string_view recorded, std::string_view current);

    // Installs resources (in the given order) when needed, see the class comment.
    Outcome run(std::string_view recordedVersion, std::string_view currentBuild,
                const std::vector<Resource>& resources) const;

    UString dataPath() const;
    UString helpPath() const;

private:
    bool installOne(const Resource& resource, Outcome& outcome) const;
    void log(std::string_view line) const;

    UString dataFolder_;
    LogSink log_;
};

} // namespace qorva
