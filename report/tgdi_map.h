#pragma once

// The cache of named drawing objects (fonts, pens, brushes) that layouts and controls keep. The
// map owns its objects: registering a name again releases the object it had. Pointers handed
// out stay valid until their name is registered again, erased or the map is destroyed.

#include "report/umap.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <memory>
#include <string_view>
#include <variant>

namespace qorva {

using GdiObject = std::variant<QFont, QPen, QBrush>;

class TGDIMap : public UMap<UString, std::unique_ptr<GdiObject>, LessNoCase> {
public:
    // Registers the object under name (replacing what the name held); returns the stored copy.
    const QFont* setFont(std::string_view name, const QFont& font);
    const QPen* setPen(std::string_view name, const QPen& pen);
    const QBrush* setBrush(std::string_view name, const QBrush& brush);

    // The object under name when it is of that kind, else null.
    const QFont* font(std::string_view name) const;
    const QPen* pen(std::string_view name) const;
    const QBrush* brush(std::string_view name) const;

    // The font under name, else the first font in name order, else null: layouts fall back to
    // their first font when an item names one they do not have.
    const QFont* fontOrFirst(std::string_view name) const;

private:
    template <class T>
    const T* store(std::string_view name, const T& object);
    template <class T>
    const T* get(std::string_view name) const;
};

} // namespace qorva
