#pragma once

// Answers the application's questions from a script and records what was asked, so commands
// that ask run without a human. The launcher beside it records the files the program hands to
// the desktop instead of starting programs.

#include "ui/ulauncher.h"
#include "ui/uprompts.h"

#include <QApplication>
#include <QUrl>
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
    // File dialog answers in order; nullopt, or none left: the dialog was cancelled.
    std::deque<std::optional<UString>> files;
    std::vector<Asked> asked;
    // For each box: whether the wait cursor showed while it was up.
    std::vector<bool> waitCursorDuringBox;
    std::vector<FileRequest> fileRequests;

    Answer messageBox(QWidget* /*owner*/, std::string_view text, std::string_view caption,
                      Buttons buttons, Icon icon) override {
        asked.push_back({std::string(text), std::string(caption), buttons, icon});
        waitCursorDuringBox.push_back(QApplication::overrideCursor() != nullptr);
        if (answers.empty())
            return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<UString> openFileName(QWidget* /*owner*/, const FileRequest& r) override {
        return nextFile(r);
    }
    std::optional<UString> saveFileName(QWidget* /*owner*/, const FileRequest& r) override {
        return nextFile(r);
    }

    // The texts of the boxes asked so far.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Asked& a : asked)
            out.push_back(a.text);
        return out;
    }

private:
    std::optional<UString> nextFile(const FileRequest& r) {
        fileRequests.push_back(r);
        if (files.empty())
            return std::nullopt;
        auto f = files.front();
        files.pop_front();
        return f;
    }
};

class RecordingLauncher final : public ULauncher {
public:
    bool openUrl(const QUrl& url) override {
        urls.push_back(url.toString().toStdString());
        return succeed;
    }
    std::vector<std::string> urls;
    bool succeed = true;
};

} // namespace qorva::test
