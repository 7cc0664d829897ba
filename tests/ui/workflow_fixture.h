#pragma once

// A started application with scripted answers and a recording launcher (scripted_prompts.h)
// and a modal dialog driver (modal_driver.h), and the small pieces the
// project workflow tests share: a project file on disk, a changed project, a snapshot of what the
// user sees of the open project, and a guard that takes root's privileges away for a moment so
// that file permissions hold in tests run as root.

#include "app_fixture.h"
#include "modal_driver.h"
#include "project/project_file.h"
#include "scripted_prompts.h"
#include "ui/dlg_project.h"
#include "ui/icr_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace qorva::test {

// What the user sees of the open project.
struct ProjectView {
    std::string name;
    int buffers = 0;
    std::string path;
    bool modified = false;
    std::string title;
    bool operator==(const ProjectView&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ProjectView& v) {
    return os << "{" << v.name << ", " << v.buffers << " buffers, " << v.path
              << (v.modified ? ", changed" : "") << ", \"" << v.title << "\"}";
}

// While it lives, file permissions apply: a process running as root acts as "nobody".
class WithoutRoot {
public:
    WithoutRoot() {
        if (::geteuid() == 0)
            dropped_ = ::seteuid(65534) == 0;
    }
    ~WithoutRoot() {
        if (dropped_)
            (void)::seteuid(0);
    }
    WithoutRoot(const WithoutRoot&) = delete;
    WithoutRoot& operator=(const WithoutRoot&) = delete;

private:
    bool dropped_ = false;
};

class WorkflowFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        auto prompts = std::make_unique<ScriptedPrompts>();
        auto launcher = std::make_unique<RecordingLauncher>();
        prompts_ = prompts.get();
        launcher_ = launcher.get();
        app_->setPrompts(std::move(prompts));
        app_->setLauncher(std::move(launcher));
        // Others may look into the test's folders (see WithoutRoot); what they may change is
        // decided per folder.
        ::chmod(root_.c_str(), 0755);
        files_ = root_ + "/files";
        std::filesystem::create_directories(files_);
        ::chmod(files_.c_str(), 0777);
    }
    void TearDown() override {
        AppFixture::TearDown();
        app_->setPrompts(nullptr);
        app_->setLauncher(nullptr);
    }

    ScriptedPrompts& prompts() { return *prompts_; }
    RecordingLauncher& launcher() { return *launcher_; }

    // A project file with the given buffers (Tris), written without the application.
    std::string writeProject(const std::string& name, const std::string& projectName,
                             std::initializer_list<const char*> buffers = {"Buffer 1"}) {
        DCSSolution doc;
        doc.create(projectName, "");
        for (const char* b : buffers)
            doc.addEntry(b, 15);
        const std::string path = files_ + "/" + name;
        EXPECT_TRUE(ProjectFile::save(doc, path)) << path;
        return path;
    }

    // The open project becomes a new one with one buffer, not saved: changed.
    void makeChangedProject(const std::string& name = "Unsaved") {
        DCSSolution doc;
        doc.create(name, "");
        app_->replaceProject(std::move(doc));
        app_->project().addEntry("Buffer 1", 15);
        app_->setWindowTitle(false);
    }

    ProjectView view() {
        DCSSolution& p = app_->project();
        return {p.name(), p.count(), p.filePath(), p.isModified(),
                app_->mainWindow()->windowTitle().toStdString()};
    }

    // Answers the create-project dialog when it comes: types name and presses OK.
    static std::unique_ptr<ModalDriver<DlgProject>> createWith(std::string name) {
        return std::make_unique<ModalDriver<DlgProject>>([name](DlgProject& dialog) {
            dialog.findChild<QLineEdit*>("name")->setText(QString::fromStdString(name));
            dialog.findChild<QPushButton*>("ok")->click();
        });
    }

    static constexpr const char* kLeave = "Project has been changed.\r\nContinue anyway?";

    ScriptedPrompts* prompts_ = nullptr;
    RecordingLauncher* launcher_ = nullptr;
    std::string files_;
};

} // namespace qorva::test
