// Pictures of the reports window to look at: both layouts, colour and mono, and the PDF and an
// image page saved from it. Runs only when QORVA_SCREENSHOT_DIR names a folder for them (under
// `xvfb-run -a` with QT_QPA_PLATFORM=xcb for a real window).

#include "reports_fixture.h"

#include <QPixmap>
#include <cstdlib>

using namespace qorva;

using ReportsPictures = test::ReportsFixture;

// Writes pictures for each layout and colour choice, then a saved PDF and a saved image; nothing
// is compared.
TEST_F(ReportsPictures, ScreenshotsOfTheReportsWindow) {
    const char* dir = std::getenv("QORVA_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0')
        GTEST_SKIP() << "QORVA_SCREENSHOT_DIR is not set";
    const std::string out = dir;
    start({}, true);
    openBuffers(kThreePages);
    // A comment on the first buffer, so that it appears in the pictures.
    app_->project().entryAt(0)->props().set("comment", "Keep at 4 °C; check the pH after a week.");
    app_->project().entryAt(0)->props().set("comment.active", "1");
    // Four windows in all, layouts 0 and 1 each with colour choices 1 and 2, and two pictures of
    // each window.
    for (const int layout : {0, 1}) {
        for (const int colours : {1, 2}) {
            app_->properties().set("report.layout", std::to_string(layout));
            app_->properties().set("report.colors", std::to_string(colours));
            app_->properties().set("labels.author", "Dr. Lee");
            app_->properties().set("labels.date", "2026.12.13");
            EXPECT_TRUE(withReports([&](DlgReports& w) {
                w.resize(900, 860);
                w.show();
                QCoreApplication::processEvents();
                const std::string name = out + "/reports-" + (layout == 0 ? "base" : "labels") +
                                         "-" + (colours == 1 ? "colour" : "mono");
                w.grab().save(QString::fromStdString(name + ".png"));
                button(w, DlgReportsControls::kFitWidth)->click();
                // Shows the second page after switching to fit by width.
                w.showPage(1);
                QCoreApplication::processEvents();
                w.grab().save(QString::fromStdString(name + "-width-page2.png"));
            }));
        }
    }
    app_->properties().set("report.layout", "0");
    app_->properties().set("report.colors", "0");
    // Consumed in order by the two saves below: the PDF name first, then the image name.
    prompts().files = {out + "/report.pdf", out + "/report.png"};
    EXPECT_TRUE(withReports([](DlgReports& w) {
        for (const auto kind : {DlgReports::SaveKind::Pdf, DlgReports::SaveKind::Image}) {
            // Each save shows a saved dialog; the driver rejects it so the save can return.
            test::ModalDriver<DlgOpenFile> saved([](DlgOpenFile& d) { d.reject(); });
            EXPECT_TRUE(w.save(kind));
        }
    }));
}
