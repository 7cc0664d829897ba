/*
 * Converts a window placement to its "state,left,top,right,bottom" text and back, reads it from a
 * live window, and restores it only when some screen shows enough of it. The state and rectangle
 * are checked while parsing.
 */
#include "ui/window_placement.h"

#include "core/text.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

namespace qorva {

namespace {
// Enough of the window must be on a screen to be grabbed and moved back.
constexpr int kMinVisible = 40;
} // namespace

UString WindowPlacement::toText() const {
    // Right and bottom are written as left plus width and top plus height, which fromText
    // subtracts back: a 300x200 rectangle at 10,20 gives "1,10,20,310,220".
    return format("%d,%d,%d,%d,%d", static_cast<int>(state), normal.left(), normal.top(),
                  normal.left() + normal.width(), normal.top() + normal.height());
}

std::optional<WindowPlacement> WindowPlacement::fromText(std::string_view text) {
    const std::vector<UString> parts = split(text, ",");
    if (parts.size() != 5)
        return std::nullopt;
    int n[5];
    for (int i = 0; i < 5; ++i) {
        const UString field = trim(parts[static_cast<std::size_t>(i)]);
        char* end = nullptr;
        const long value = std::strtol(field.c_str(), &end, 10);
        // A field must be a whole decimal number with nothing after it and within a million either
        // way; otherwise the whole text is rejected.
        if (field.empty() || *end != '\0' || value < -1000000 || value > 1000000)
            return std::nullopt;
        n[i] = static_cast<int>(value);
    }
    if (n[0] < 1 || n[0] > 3 || n[3] <= n[1] || n[4] <= n[2])
        return std::nullopt;
    WindowPlacement p;
    p.state = static_cast<State>(n[0]);
    p.normal = QRect(n[1], n[2], n[3] - n[1], n[4] - n[2]);
    return p;
}

WindowPlacement WindowPlacement::of(const QWidget& window,
                                    const std::optional<WindowPlacement>& previous) {
    WindowPlacement p;
    if (window.isMinimized())
        p.state = State::Minimised;
    else if (window.isMaximized())
        p.state = State::Maximised;
    if (p.state == State::Normal)
        p.normal = window.geometry();
    else if (previous)
        p.normal = previous->normal;
    else
        p.normal = window.normalGeometry();
    return p;
}

bool WindowPlacement::applyGeometry(QWidget& window) const {
    if (normal.isEmpty())
        return false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect visible = screen->availableGeometry() & normal;
        // At least 40 by 40 pixels must fall on a single screen; parts spread over several screens
        // are not added together.
        if (visible.width() >= kMinVisible && visible.height() >= kMinVisible) {
            window.setGeometry(normal);
            return true;
        }
    }
    return false;
}

} // namespace qorva
