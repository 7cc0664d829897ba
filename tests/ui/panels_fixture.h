#pragma once

// The started program with its main window, and a project put into it the way the commands do:
// the document replaced, then the notifications the commands send.

#include "app_fixture.h"
#include "project/project_file.h"
#include "ui/icr_window.h"
#include "ui/uprompts.h"
#include "ui/win_controls.h"
#include "ui/win_info.h"
#include "ui/win_solution.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <string>
#include <vector>

namespace qorva::test {

// Message boxes answered with Ok and remembered; no file dialog is expected.
class RecordingPrompts : public UPrompts {
public:
    explicit RecordingPrompts(std::vector<std::string>* texts)
        : texts_(texts) {}
    Answer messageBox(QWidget*, std::string_view text, std::string_view, Buttons, Icon) override {
        texts_->emplace_back(text);
        return Answer::Ok;
    }
    std::optional<UString> openFileName(QWidget*, const FileRequest&) override { return {}; }
    std::optional<UString> saveFileName(QWidget*, const FileRequest&) override { return {}; }

private:
    std::vector<std::string>* texts_;
};

class PanelsFixture : public AppFixture {
protected:
    static std::string examplePath() {
        return std::string(QORVA_SOURCE_DIR) + "/examples/protein_purification.buff";
    }

    void startShown() {
        start({}, true);
        window_ = app_->mainWindow();
        ASSERT_NE(window_, nullptr);
        window_->resize(1000, 700);
        QCoreApplication::processEvents();
    }

    // Loads a project file as the open command does: the new document replaces the old one only
    // once it loaded, then 2 tells the panels.
    void openProject(const std::string& path) {
        DCSSolution doc;
        ASSERT_TRUE(ProjectFile::load(doc, path)) << path;
        window_->notify(Notify::ProjectCleared);
        app_->replaceProject(std::move(doc));
        window_->notify(Notify::ProjectLoaded);
        QCoreApplication::processEvents();
    }

    DCSSolution& project() { return app_->project(); }
    WinSolution& solution() { return *window_->solutionPanel(); }
    WinInfo& info() { return *window_->infoPanel(); }
    WinControls& header() { return *window_->header(); }
    std::string title() const { return window_->windowTitle().toStdString(); }
    bool titleModified() const { return title().ends_with(" *"); }

    std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        for (int i = 0; i < solution().list()->topLevelItemCount(); ++i)
            names.push_back(solution().list()->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    int selectedRow() {
        const auto items = solution().list()->selectedItems();
        return items.isEmpty() ? -1 : solution().list()->indexOfTopLevelItem(items.front());
    }
    std::string shownNotes() { return info().notesEdit()->toPlainText().toStdString(); }

    ICRWindow* window_ = nullptr;
};

} // namespace qorva::test
