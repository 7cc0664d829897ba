#pragma once

// A window's copy of its translation section: the text of a control by key, and its hint (the
// comment after ";" on the same line), each with the built-in text the program falls back on.

#include "core/dprops.h"
#include "core/translations.h"
#include "ui/edit_text.h"

#include <QString>
#include <string_view>

namespace qorva {

class PanelTexts {
public:
    PanelTexts(const Translations& table, std::string_view section) {
        table.sectionFor(section, list_);
    }

    QString text(std::string_view key, std::string_view builtin) const {
        return qtext(Translations::text(list_, key, builtin));
    }
    QString hint(std::string_view key, std::string_view builtin) const {
        const UString tag = list_.getTag(key);
        return qtext(tag.empty() ? UString(builtin) : tag);
    }

private:
    DProps list_;
};

} // namespace qorva
