#pragma once

// The per-user folder for temporary files (report page bitmaps and the like). A shared /tmp is
// writable by everyone, so the folder is private: created with mode 0700, and an existing one is
// used only when it is a real folder (not a symbolic link) of this user that nobody else can
// enter. Emptying never follows a link out of it.
//
// Several copies of the program may run at once, so each one works in a folder of its own inside
// it (CopyTempFolder) and removes only that one at exit. A copy keeps a lock on a file in its
// folder while it runs; at start-up the folders whose lock nobody holds any more are what ended
// copies left behind (removeLeftovers).

#include "core/file_lock.h"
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

// The folder of one running copy of the program inside the shared temporary folder: a new
// private folder "<process id>-XXXXXX" holding the lock file "owner.lock", which stays locked
// until remove() or destruction.
class CopyTempFolder {
public:
    static constexpr std::string_view kLockName = "owner.lock";

    CopyTempFolder() = default;
    ~CopyTempFolder() { remove(); }
    CopyTempFolder(const CopyTempFolder&) = delete;
    CopyTempFolder& operator=(const CopyTempFolder&) = delete;

    // Makes and locks a new folder inside shared (removing a previous one of this object first).
    // False, with path() empty, when it cannot be made or locked.
    bool create(std::string_view shared);

    // Deletes everything in the folder but the lock file; true when nothing else is left.
    bool clear();

    // Deletes the folder with everything in it, then drops the lock; path() is empty afterwards.
    void remove();

    const UString& path() const { return path_; }
    bool ready() const { return lock_.held(); }

private:
    UString shared_;
    UString name_;
    UString path_;
    FileLock lock_;
};

// Deletes what ended copies left in shared: a copy folder whose lock file nobody holds, a copy
// folder without a lock file whose process is gone, and any other entry (files and folders of
// versions that kept their pages loose in it). Folders of running copies stay. Returns the
// number of entries deleted.
int removeLeftovers(std::string_view shared);

} // namespace qorva
