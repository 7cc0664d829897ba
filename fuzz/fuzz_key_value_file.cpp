// Key-value files come from the user's data folder and from layout files: any bytes must parse
// without a crash, a hang or unbounded memory, written text must read back as the same table, and
// expanding placeholders against whatever table the bytes make must end.

#include "core/string_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    qorva::StringTable table;
    table.parse(text);

    qorva::StringTable again;
    again.parse(table.toText());
    if (again.size() != table.size())
        std::abort();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (again.entries()[i].name != table.entries()[i].name ||
            again.entries()[i].value != table.entries()[i].value)
            std::abort();
    }

    // The table as its own parent's child, so the parent pass runs too.
    qorva::StringTable parent;
    parent.parse(text.substr(size / 2));
    table.setParent(&parent);
    (void)qorva::expandTable(text, table, true, (size & 1) != 0);
    return 0;
}
