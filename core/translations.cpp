/*
 * Builds the translation table at load time and turns message keys into finished texts. load
 * empties the table and the three lists, reads the built-in resource, and lets a readable override
 * file replace it. It then copies the globals, messages and variables sections and adds the app
 * variables. message reads messages_, so until a load succeeds it gives only the built-in texts
 * passed by its callers.
 */
#include "core/translations.h"

#include "core/dparser.h"
#include "core/paths.h"
#include "core/resources.h"
#include "core/text.h"
#include "core/version.h"

#include <optional>

namespace qorva {

namespace {

// The version the texts name: major.minor.patch of the program.
UString shortVersion() {
    const std::string_view full = programVersion();
    const std::size_t third = full.rfind('.');
    return UString(third == std::string_view::npos ? full : full.substr(0, third));
}

} // namespace

UString Translations::overrideFileName(std::string_view localeCode) {
    return format("%s.%s.ini", UString(kFileBase).c_str(), UString(localeCode).c_str());
}

bool Translations::load(std::string_view localeCode, std::string_view dataFolder) {
    table_ = DSettings();
    if (const std::optional<std::string_view> builtin = findResource(kResourceType, kBuiltinName))
        table_.read(*builtin);

    const UString path = joinPath(dataFolder, overrideFileName(localeCode));
    if (!dataFolder.empty() && pathKind(path) == PathKind::File) {
        // A file that reads as nothing (blank lines only, say) would leave no text at all;
        // the built-in table stays in use then, as for a missing file.
        DSettings file;
        if (file.readFile(path) && file.sectionCount() > 0)
            table_ = file;
    }

    // Cleared before the section check, so a failed load leaves no texts of an earlier locale
    // behind.
    globals_.clear();
    messages_.clear();
    variables_.clear();
    if (table_.sectionCount() == 0)
        return false;

    sectionFor("globals", globals_);
    sectionFor("messages", messages_);
    sectionFor("variables", variables_);
    // Set after the variables section is copied, so these three are written last.
    variables_.set("app.name", kCaption);
    variables_.set("app.title", kCaption);
    variables_.set("app.version", shortVersion());
    localeCode_ = localeCode;
    return true;
}

UString Translations::text(const DProps& list, std::string_view key, std::string_view builtin) {
    return list.get(key, builtin);
}

bool Translations::sectionFor(std::string_view name, DProps& list) const {
    return table_.getSection(name, list);
}

MessageText Translations::message(std::string_view key, std::string_view builtin,
                                  const DProps& variables, std::string_view caption) const {
    UString text = messages_.get(key, builtin);
    // Turns the escaped four-character sequence into a real line break before placeholders are
    // expanded.
    replaceAll(text, "\\r\\n", "\r\n");
    return {UString(caption.empty() ? kCaption : caption), expandWith(text, variables)};
}

} // namespace qorva
