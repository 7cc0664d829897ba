#pragma once

// Answers the program's questions from a script and records what was asked, so commands run in
// tests without a human: message boxes take the next answer of `answers` (none left: Cancel, or
// No for a Yes/No box), file dialogs the next entry of `files` (none left, or nullopt: cancelled),
// and modal dialogs run the next handler of `dialogs` on the shown dialog (none left: Rejected).
// The launcher records the URLs it is asked to open instead of starting programs.

#include "ui/icr_app.h"
#include "ui/ulauncher.h"

#include <QApplication>
#include <QDialog>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qorva::test {

class ScriptedPrompts final : public UPrompts {
public:
    struct Box {
        std::string text;
        std::string caption;
        Buttons buttons;
        Icon icon;
    };
    using DialogHandler = std::function<int(QDialog&)>;

    Answer messageBox(QWidget* /*owner*/, std::string_view text, std::string_view caption,
                      Buttons buttons, Icon icon) override {
        boxes.push_back({std::string(text), std::string(caption), buttons, icon});
        // What the user saw while the box was up.
        cursorsDuringBoxes.push_back(QApplication::overrideCursor() != nullptr);
        if (answers.empty())
            return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    std::optional<UString> openFileName(QWidget* /*owner*/, const FileRequest& request) override {
        return nextFile(request);
    }

    std::optional<UString> saveFileName(QWidget* /*owner*/, const FileRequest& request) override {
        return nextFile(request);
    }

    int runDialog(QDialog& dialog) override {
        dialogNames.push_back(dialog.objectName().toStdString());
        dialogTitles.push_back(dialog.windowTitle().toStdString());
        if (dialogs.empty())
            return QDialog::Rejected;
        DialogHandler handler = std::move(dialogs.front());
        dialogs.pop_front();
        dialog.show();
        const int result = handler(dialog);
        dialog.hide();
        return result;
    }

    // The texts of the boxes shown so far.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Box& b : boxes)
            out.push_back(b.text);
        return out;
    }

    std::deque<Answer> answers;
    std::deque<std::optional<UString>> files;
    std::deque<DialogHandler> dialogs;
    std::vector<Box> boxes;
    std::vector<bool> cursorsDuringBoxes;
    std::vector<FileRequest> fileRequests;
    std::vector<std::string> dialogNames;
    std::vector<std::string> dialogTitles;

private:
    std::optional<UString> nextFile(const FileRequest& request) {
        fileRequests.push_back(request);
        if (files.empty())
            return std::nullopt;
        std::optional<UString> f = files.front();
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

// Puts scripted prompts and a recording launcher into the application for the life of this
// object, and the real ones back afterwards.
class ScriptedUser {
public:
    explicit ScriptedUser(ICRApp& app)
        : app_(app) {
        auto prompts = std::make_unique<ScriptedPrompts>();
        auto launcher = std::make_unique<RecordingLauncher>();
        prompts_ = prompts.get();
        launcher_ = launcher.get();
        app_.setPrompts(std::move(prompts));
        app_.setLauncher(std::move(launcher));
    }
    ~ScriptedUser() {
        app_.setPrompts(nullptr);
        app_.setLauncher(nullptr);
    }
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    ScriptedPrompts& prompts() { return *prompts_; }
    RecordingLauncher& launcher() { return *launcher_; }

private:
    ICRApp& app_;
    ScriptedPrompts* prompts_ = nullptr;
    RecordingLauncher* launcher_ = nullptr;
};

} // namespace qorva::test
