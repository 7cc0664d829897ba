#pragma once

// The reports window driven through the Report command: a project of n buffers is opened, the
// command runs, and the action is done on the window while it is up; the window is closed
// afterwards.

#include "../report/report_builder_fixture.h"
#include "core/text.h"
#include "ui/command_ids.h"
#include "ui/dlg_open_file.h"
#include "ui/dlg_reports.h"
#include "ui/dlg_reports_controls.h"
#include "ui/dlg_reports_view.h"
#include "ui/kit/ic_button.h"
#include "workflow_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <functional>

namespace qorva::test {

class ReportsFixture : public WorkflowFixture {
protected:
    // The Base layout puts this many buffers on three pages.
    static constexpr int kThreePages = 13;

    void openBuffers(int buffers, const std::string& name = "Spring batch") {
        DCSSolution doc;
        doc.create(name, "");
        app_->replaceProject(std::move(doc));
        for (int i = 0; i < buffers; ++i)
            app_->project().addEntry(format("Buffer %d", i + 1), 15);
        app_->setWindowTitle(false);
    }

    // Runs the Report command and action on the window; true when the window came.
    bool withReports(const std::function<void(DlgReports&)>& action) {
        ModalDriver<DlgReports> driver([&action](DlgReports& window) {
            action(window);
            window.reject();
        });
        app_->runCommand(kCmdReport);
        return driver.ran();
    }

    static ICButton* button(DlgReports& w, DlgReportsControls::Id id) {
        return w.controls()->button(id);
    }
    static std::string pageLabel(DlgReports& w) {
        return w.controls()->pageLabel()->text().toStdString();
    }
};

} // namespace qorva::test
