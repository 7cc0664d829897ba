#pragma once

// A window's placement as the properties store keeps it ("position", "position.reports"): the
// show state and the normal rectangle as "state,left,top,right,bottom", the state being 1 for
// normal, 2 for minimised and 3 for maximised.

#include "core/ustring.h"

#include <QRect>
#include <optional>
#include <string_view>

class QWidget;

namespace qorva {

struct WindowPlacement {
    enum class State { Normal = 1, Minimised = 2, Maximised = 3 };

    State state = State::Normal;
    QRect normal; // the window's geometry while it is neither minimised nor maximised

    UString toText() const;
    // None for a text that is not five numbers with a non-empty rectangle and a known state.
    static std::optional<WindowPlacement> fromText(std::string_view text);

    // The placement of window now. The normal rectangle is taken from the window only while it
    // is shown normally; otherwise the one of previous is kept (when there is none, the
    // toolkit's remembered normal geometry).
    static WindowPlacement of(const QWidget& window,
                              const std::optional<WindowPlacement>& previous);

    // Gives window the normal rectangle when a good part of it lies on one of the screens, so
    // that a window saved on a monitor that is gone is not restored out of sight; true when it did.
    bool applyGeometry(QWidget& window) const;
};

} // namespace qorva
