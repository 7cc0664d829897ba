/*
 * Path helpers over the POSIX file calls: joinPath and splitPath accept both "/" and "\" as
 * separators and return paths with "/" only, while pathKind, makeFolders, deleteFile and
 * listFolder pass the path unchanged to stat, std::filesystem, unlink and opendir. makeFolders
 * leans on pathKind, judging folder creation by what exists afterwards rather than by the
 * library's error.
 */
#include "core/paths.h"

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <fnmatch.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qorva {

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

UString nativeSeparators(UString path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

UString joinPath(std::string_view folder, std::string_view name) {
    if (name.empty())
        return nativeSeparators(UString(folder));
    if (folder.empty())
        return nativeSeparators(UString(name));
    UString out(folder);
    // folder is not empty here, so back() is valid; "a\b" joined with "c" gets no extra separator
    // and becomes "a/b/c".
    if (!isSeparator(out.back()))
        out += '/';
    out += name;
    return nativeSeparators(std::move(out));
}

PathParts splitPath(std::string_view path) {
    PathParts parts;
    std::size_t cut = path.size();
    // cut stops just past the last separator: for "/x/y.tar.gz" it is 3, giving folder "/x", name
    // "y.tar" and extension ".gz"; for "/f" it is 1, and the folder keeps the root "/".
    while (cut > 0 && !isSeparator(path[cut - 1]))
        --cut;
    std::string_view file = path.substr(cut);
    if (cut > 0) {
        // The separator itself belongs to neither part, except for the root folder.
        parts.folder = nativeSeparators(UString(path.substr(0, cut == 1 ? 1 : cut - 1)));
    }
    const auto dot = file.rfind('.');
    // A trailing dot still starts an extension: "a." gives name "a" and extension ".".
    if (dot == std::string_view::npos || dot == 0) {
        parts.name = UString(file);
    } else {
        parts.name = UString(file.substr(0, dot));
        parts.extension = UString(file.substr(dot));
    }
    return parts;
}

PathKind pathKind(std::string_view path) {
    if (path.empty())
        return PathKind::None;
    struct stat st {};
    if (::stat(UString(path).c_str(), &st) != 0)
        return PathKind::None;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File;
}

bool makeFolders(std::string_view path) {
    if (path.empty())
        return false;
    std::error_code ec;
    // The error code is not consulted; the check below decides, so a folder that already exists
    // gives true and a file at the path gives false.
    std::filesystem::create_directories(std::filesystem::path(path), ec);
    return pathKind(path) == PathKind::Folder;
}

bool deleteFile(std::string_view path) {
    // Read-only and hidden attributes do not exist here: what may be deleted depends on the
    // folder alone, so there is nothing to clear and retry.
    return !path.empty() && ::unlink(UString(path).c_str()) == 0;
}

std::vector<UString> listFolder(std::string_view folder, std::string_view pattern) {
    std::vector<UString> names;
    // The deleter runs closedir on every return once the folder was opened.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(UString(folder).c_str()), ::closedir);
    if (!dir)
        return names;
    const bool all = pattern.empty() || pattern == "*.*" || pattern == "*";
    const UString glob(pattern);
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (all || ::fnmatch(glob.c_str(), entry->d_name, FNM_CASEFOLD) == 0)
            names.emplace_back(name);
    }
    // readdir returns entries in no set order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qorva
