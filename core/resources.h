#pragma once

// Files compiled into the program (registered in res/CMakeLists.txt): the built-in translation
// table ("LOCALE"), and the files installed into the data folder ("INSTALL"). The bytes are
// static and live as long as the program.

#include <optional>
#include <string_view>
#include <vector>

namespace qorva {

struct ResourceEntry {
    std::string_view type;
    std::string_view name;
    std::string_view data;
};

// The bytes of the resource, type and name compared ignoring ASCII letter case; none when there
// is no such resource.
std::optional<std::string_view> findResource(std::string_view type, std::string_view name);

// Every resource of the type (letter case ignored), in name order: names compared in lower case,
// then byte by byte.
std::vector<ResourceEntry> listResources(std::string_view type);

} // namespace qorva
