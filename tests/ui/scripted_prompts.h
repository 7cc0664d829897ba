#pragma once

// Answers the application's questions from a script and records what was asked, so commands
// that ask run without a human.

#include "ui/uprompts.h"

#include <deque>
#include <string>
#include <vector>

namespace qorva::test {

class ScriptedPrompts final : public UPrompts {
public:
    struct Asked {
        std::string text;
        std::string caption;
        Buttons buttons;
        Icon icon;
    };

    // Answers given in order; once they run out, every box is closed (Cancel, or No for Yes/No).
    std::deque<Answer> answers;
    std::deque<std::optional<UString>> files;
    std::vector<Asked> asked;

    Answer messageBox(QWidget* /*owner*/, std::string_view text, std::string_view caption,
                      Buttons buttons, Icon icon) override {
        asked.push_back({std::string(text), std::string(caption), buttons, icon});
        if (answers.empty())
            return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<UString> openFileName(QWidget* /*owner*/, const FileRequest& /*r*/) override {
        return nextFile();
    }
    std::optional<UString> saveFileName(QWidget* /*owner*/, const FileRequest& /*r*/) override {
        return nextFile();
    }

private:
    std::optional<UString> nextFile() {
        if (files.empty())
            return std::nullopt;
        auto f = files.front();
        files.pop_front();
        return f;
    }
};

} // namespace qorva::test
