#include "core/temp_folder.h"

#include "core/paths.h"
#include "core/text.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qorva {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Deeper trees are left in place rather than holding a descriptor per level without bound.
constexpr int kMaxDepth = 256;

class Fd {
public:
    explicit Fd(int fd = -1)
        : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

UString environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? UString(value) : UString();
}

bool isOwnFolder(const UString& path, uid_t uid) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == uid;
}

// Creates the private folder name inside parent when missing and checks it; on success fd
// holds the opened folder.
TempFolderStatus privateChild(int parent, const UString& name, uid_t uid, int& fd) {
    fd = -1;
    const bool created = ::mkdirat(parent, name.c_str(), 0700) == 0;
    if (!created && errno != EEXIST)
        return TempFolderStatus::CannotCreate;
    fd = ::openat(parent, name.c_str(), kFolderFlags);
    if (fd < 0) {
        struct stat st {};
        if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return TempFolderStatus::CannotCreate;
        return S_ISLNK(st.st_mode) ? TempFolderStatus::Link : TempFolderStatus::NotFolder;
    }
    // A restrictive umask may have taken the owner's own rights from a new folder.
    if (created)
        (void)::fchmod(fd, 0700);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return TempFolderStatus::CannotCreate;
    if (st.st_uid != uid)
        return TempFolderStatus::ForeignOwner;
    if ((st.st_mode & 077) != 0)
        return TempFolderStatus::NotPrivate;
    return TempFolderStatus::Ready;
}

std::vector<std::string> entryNames(int folder) {
    std::vector<std::string> names;
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return names;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

bool emptyAt(int folder, int depth);

// Deletes the entry name of folder, a folder with everything in it; a link is removed, never
// followed.
bool removeAt(int folder, const std::string& name, int depth) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    bool ok = true;
    if (S_ISDIR(st.st_mode)) {
        const Fd sub(::openat(folder, name.c_str(), kFolderFlags));
        // Replaced by a link since it was looked at: removing the link below is all we do.
        if (sub.valid()) {
            ok = emptyAt(sub.get(), depth + 1);
            if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT)
                return ok;
        }
    }
    return ::unlinkat(folder, name.c_str(), 0) == 0 ? ok : errno == ENOENT && ok;
}

bool emptyAt(int folder, int depth) {
    if (depth > kMaxDepth)
        return false;
    bool ok = true;
    for (const std::string& name : entryNames(folder))
        ok = removeAt(folder, name, depth) && ok;
    return ok && entryNames(folder).empty();
}

// The process id a copy folder's name starts with ("<pid>-XXXXXX"), or 0 for another name.
pid_t ownerPid(std::string_view name) {
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 || name.size() != dash + 7)
        return 0;
    pid_t pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

bool processExists(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Whether the copy that made the folder name of shared still runs. Its lock file is the proof;
// a folder without one is just being set up, or was left by a copy that died doing it, which
// its process id tells apart.
bool ownerRuns(std::string_view sharedPath, int shared, const std::string& name, pid_t pid,
               FileLock& lock) {
    struct stat st {};
    if (::fstatat(shared, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const UString lockPath = joinPath(joinPath(sharedPath, name), CopyTempFolder::kLockName);
    if (::lstat(lockPath.c_str(), &st) == 0)
        return !lock.acquire(lockPath, false);
    return processExists(pid);
}

} // namespace

bool CopyTempFolder::create(std::string_view shared) {
    remove();
    if (shared.empty())
        return false;
    std::string pattern =
        format("%s/%ld-XXXXXX", UString(shared).c_str(), static_cast<long>(::getpid()));
    if (::mkdtemp(pattern.data()) == nullptr)
        return false;
    const UString path = pattern;
    // Locked under another name and then renamed, the lock file is never seen unlocked by a copy
    // cleaning up at the same time.
    const UString fresh = joinPath(path, "owner.new");
    if (!lock_.acquire(fresh, true) ||
        ::rename(fresh.c_str(), joinPath(path, kLockName).c_str()) != 0) {
        lock_.release();
        (void)emptyFolder(path);
        (void)::rmdir(path.c_str());
        return false;
    }
    shared_ = UString(shared);
    path_ = path;
    name_ = splitPath(path).name + splitPath(path).extension;
    return true;
}

bool CopyTempFolder::clear() {
    if (path_.empty())
        return false;
    const Fd folder(::open(path_.c_str(), kFolderFlags));
    if (!folder.valid())
        return false;
    bool ok = true;
    for (const std::string& name : entryNames(folder.get())) {
        if (name != kLockName)
            ok = removeAt(folder.get(), name, 0) && ok;
    }
    return ok;
}

void CopyTempFolder::remove() {
    if (path_.empty())
        return;
    const Fd shared(::open(shared_.c_str(), kFolderFlags));
    if (shared.valid())
        (void)removeAt(shared.get(), name_, 0);
    lock_.release();
    shared_.clear();
    name_.clear();
    path_.clear();
}

int removeLeftovers(std::string_view shared) {
    while (shared.size() > 1 && shared.back() == '/')
        shared.remove_suffix(1);
    if (shared.empty() || shared == "/")
        return 0;
    const Fd folder(::open(UString(shared).c_str(), kFolderFlags));
    if (!folder.valid())
        return 0;
    int removed = 0;
    for (const std::string& name : entryNames(folder.get())) {
        const pid_t pid = ownerPid(name);
        // Held while the folder goes, so that nobody takes the lock and thinks it ran.
        FileLock lock;
        if (pid > 0 && ownerRuns(shared, folder.get(), name, pid, lock))
            continue;
        if (removeAt(folder.get(), name, 0))
            ++removed;
    }
    return removed;
}

TempEnvironment TempEnvironment::fromProcess() {
    return {environment("XDG_RUNTIME_DIR"), environment("TMPDIR"), ::geteuid()};
}

TempFolder prepareTempFolder(const TempEnvironment& env) {
    UString base = "/tmp";
    if (isOwnFolder(env.runtimeDir, env.uid))
        base = env.runtimeDir;
    else if (!env.tmpDir.empty() && env.tmpDir.front() == '/')
        base = env.tmpDir;

    const UString rootName = format("QORVA-%lu", static_cast<unsigned long>(env.uid));
    TempFolder result;
    result.root = joinPath(base, rootName);
    result.folder = joinPath(result.root, "Buffer");

    const Fd baseFd(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!baseFd.valid()) {
        result.status = TempFolderStatus::CannotCreate;
        result.problemPath = base;
        return result;
    }
    int rootFd = -1;
    result.status = privateChild(baseFd.get(), rootName, env.uid, rootFd);
    const Fd root(rootFd);
    if (!result.ready()) {
        result.problemPath = result.root;
        return result;
    }
    int folderFd = -1;
    result.status = privateChild(root.get(), "Buffer", env.uid, folderFd);
    const Fd folder(folderFd);
    if (!result.ready())
        result.problemPath = result.folder;
    return result;
}

std::string_view describe(TempFolderStatus status) {
    switch (status) {
    case TempFolderStatus::Ready:
        return "ready";
    case TempFolderStatus::CannotCreate:
        return "cannot be created";
    case TempFolderStatus::NotFolder:
        return "is not a folder";
    case TempFolderStatus::Link:
        return "is a symbolic link";
    case TempFolderStatus::ForeignOwner:
        return "belongs to another user";
    case TempFolderStatus::NotPrivate:
        return "is open to other users";
    }
    return "unknown";
}

bool emptyFolder(std::string_view folder) {
    // A trailing "/" would make the last step follow a link after all.
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    if (folder.empty() || folder == "/")
        return false;
    const Fd fd(::open(UString(folder).c_str(), kFolderFlags));
    return fd.valid() && emptyAt(fd.get(), 0);
}

} // namespace qorva
