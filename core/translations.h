#pragma once

// The translation table: every text the user sees is looked up by section and key, with a text
// built into the calling code as the fallback, so a missing table, section or key only means
// the built-in text is shown. The table is filled once at start-up and read-only afterwards.

#include "core/dprops.h"
#include "core/dsettings.h"
#include "core/ustring.h"

#include <string_view>

namespace qorva {

// A finished message box text and its caption.
struct MessageText {
    UString caption;
    UString text;
};

class Translations {
public:
    static constexpr std::string_view kResourceType = "LOCALE";
    static constexpr std::string_view kBuiltinName = "Buffer.EN_US";
    static constexpr std::string_view kFileBase = "Buffer";
    static constexpr std::string_view kCaption = "QORVA Buffer";

    // Fills the table from the built-in resource, then from "Buffer.<localeCode>.ini" in
    // dataFolder when that file exists and holds at least one section; such a file replaces
    // the whole built-in table, not only the sections it has. When the table then has a section,
    // the globals, messages and variables lists are copied from it, the variables get app.name,
    // app.title and app.version, and localeCode becomes the current one; returns true. Returns
    // false with an empty table otherwise (every text is then the built-in one).
    //
    // The caller refreshes what shows texts already (the recent-projects menu, the window title)
    // once this returns true.
    bool load(std::string_view localeCode, std::string_view dataFolder);

    // The override file's name for a locale: "Buffer.en_US.ini" for "en_US".
    static UString overrideFileName(std::string_view localeCode);

    // The list's text for key, or builtin.
    static UString text(const DProps& list, std::string_view key, std::string_view builtin);

    // Copies the named section of the table into list; list stays as it was when the table has
    // no such section.
    bool sectionFor(std::string_view name, DProps& list) const;

    // The messages text for key (or builtin) with each two-character "\r\n" made a real CR LF,
    // then its placeholders expanded over variables. The caption is caption, or "QORVA Buffer"
    // when that is empty.
    MessageText message(std::string_view key, std::string_view builtin, const DProps& variables,
                        std::string_view caption = {}) const;

    const DSettings& table() const { return table_; }
    const DProps& globals() const { return globals_; }
    const DProps& messages() const { return messages_; }
    const DProps& variables() const { return variables_; }
    const UString& localeCode() const { return localeCode_; }

private:
    DSettings table_;
    DProps globals_;
    DProps messages_;
    DProps variables_;
    UString localeCode_;
};

} // namespace qorva
