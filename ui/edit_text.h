#pragma once

// Text between the project's stored form and the edits of the panels. Stored texts are UTF-8
// with CR LF line breaks (the form project files keep); edits hold QStrings with LF alone.

#include "core/ustring.h"

#include <QString>
#include <string_view>

namespace qorva {

// A stored text for an edit: UTF-8 decoded, each CR LF (and a lone CR) made one LF.
QString toEditText(std::string_view stored);

// An edit's text for storing: UTF-8 with each line break as CR LF. Nothing is cut: free texts
// (descriptions, notes) keep whatever length the user gives them.
UString fromEditText(const QString& text);

// A single-line field's text for storing, at most maxChars characters long (characters, not
// bytes or UTF-16 units, so neither a UTF-8 sequence nor a surrogate pair is ever cut).
UString fromLineText(const QString& text, int maxChars);

// Plain conversion of a short program text (captions, keys' values) for a widget.
QString qtext(std::string_view text);

} // namespace qorva
