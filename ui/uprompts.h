#pragma once

// Everything that asks the user a question and waits for the answer: message boxes and the
// open and save file dialogs. The application holds one UPrompts;
// the program uses the Qt one, tests install their own that answers from a script, so no command
// ever blocks on a human.

#include "core/ustring.h"

#include <optional>
#include <string_view>

class QWidget;

namespace qorva {

class UPrompts {
public:
    enum class Icon { None, Information, Warning, Stop, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    struct FileRequest {
        UString title;
        UString filter;              // "Buffer project files (*.buff)"; ";;" separates several
        UString folder;              // initial folder, empty for the toolkit's choice
        UString fileName;            // proposed name (save dialogs)
        UString defaultSuffix;       // appended by the dialog when the user types none; empty: none
        int* chosenFilter = nullptr; // receives the index of the filter chosen (save dialogs)
    };

    virtual ~UPrompts() = default;

    // Shows text with caption; the answer is the button pressed (closing the box counts as
    // Cancel, or No for a Yes/No box).
    virtual Answer messageBox(QWidget* owner, std::string_view text, std::string_view caption,
                              Buttons buttons, Icon icon) = 0;

    // The chosen path, or none when the dialog was cancelled.
    virtual std::optional<UString> openFileName(QWidget* owner, const FileRequest& request) = 0;
    virtual std::optional<UString> saveFileName(QWidget* owner, const FileRequest& request) = 0;
};

// The real dialogs of the toolkit.
class QtPrompts final : public UPrompts {
public:
    Answer messageBox(QWidget* owner, std::string_view text, std::string_view caption,
                      Buttons buttons, Icon icon) override;
    std::optional<UString> openFileName(QWidget* owner, const FileRequest& request) override;
    std::optional<UString> saveFileName(QWidget* owner, const FileRequest& request) override;
};

} // namespace qorva
