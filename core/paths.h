#pragma once

// Path services. Paths are joined with the native separator "/". joinPath and splitPath also take
// a "\" as a separator, as written by the Windows versions of the program into stored files;
// the other operations take a path as it stands.

#include "core/ustring.h"

#include <string_view>
#include <vector>

namespace qorva {

// What exists at a path; the numbers are the ones stored and compared by callers.
enum class PathKind { None = 0, File = 1, Folder = 2 };

struct PathParts {
    UString folder;    // everything before the last separator ("/" for the root)
    UString name;      // the file name without its extension
    UString extension; // from the last "." of the file name on, "" when there is none
};

// folder, a separator unless folder already ends in one, then name; afterwards every "\" is
// turned into "/". An empty name gives the folder, an empty folder the name.
UString joinPath(std::string_view folder, std::string_view name);

// Cuts a path into folder, name and extension; name + extension is the file name. A leading dot
// does not start an extension (".profile" is a name).
PathParts splitPath(std::string_view path);

// What is at path (symbolic links followed); anything that exists and is not a folder is a file.
PathKind pathKind(std::string_view path);

// Creates the folder and all missing parents; true when the folder exists afterwards.
bool makeFolders(std::string_view path);

// Deletes a file (not a folder); true when it was deleted.
bool deleteFile(std::string_view path);

// Names of the entries of folder matching pattern ("*.*", "*" or an empty pattern for all,
// otherwise a glob such as "*.scl", letter case ignored), without "." and "..", in byte order.
std::vector<UString> listFolder(std::string_view folder, std::string_view pattern);

} // namespace qorva
