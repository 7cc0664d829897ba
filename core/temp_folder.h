#pragma once

// The per-user folder for temporary files (report page bitmaps and the like). A shared /tmp is
// writable by everyone, so the folder is private: created with mode 0700, and an existing one is
// used only when it is a real folder (not a symbolic link) of this user that nobody else can
// enter. It is emptied at start-up and at exit, so emptying never follows a link out of it.

#include "core/ustring.h"

#include <string_view>
#include <sys/types.h>

namespace qorva {

enum class TempFolderStatus {
    Ready,
    CannotCreate, // a folder on the way is missing and could not be made
    NotFolder,    // something other than a folder stands at the path
    Link,         // the path is a symbolic link
    ForeignOwner, // the folder belongs to another user
    NotPrivate,   // group or others have access to the folder
};

// Where the temporary folder is looked for; fromProcess() reads the real environment.
struct TempEnvironment {
    UString runtimeDir; // $XDG_RUNTIME_DIR
    UString tmpDir;     // $TMPDIR
    uid_t uid = 0;      // the user the folder must belong to

    static TempEnvironment fromProcess();
};

struct TempFolder {
    // The paths are set even when the folder is refused, so that the refusal can name them;
    // only a Ready folder may be used.
    UString root;   // <base>/QORVA-<uid>
    UString folder; // <root>/Buffer
    TempFolderStatus status = TempFolderStatus::CannotCreate;
    UString problemPath; // the path the status is about, when not Ready

    bool ready() const { return status == TempFolderStatus::Ready; }
};

// The base is $XDG_RUNTIME_DIR when it names a folder of this user, else $TMPDIR when it is an
// absolute path, else "/tmp". The root and the folder are created when missing and checked.
TempFolder prepareTempFolder(const TempEnvironment& env = TempEnvironment::fromProcess());

// A short English description of the status, for the log.
std::string_view describe(TempFolderStatus status);

// Deletes everything inside folder, sub-folders recursively; the folder itself stays. A symbolic
// link inside is removed, never followed, so nothing outside the folder is touched; a folder
// path that is itself a link, and "/", are refused. Returns true when the folder exists and is
// empty afterwards; an empty path deletes nothing and gives false.
bool emptyFolder(std::string_view folder);

} // namespace qorva
