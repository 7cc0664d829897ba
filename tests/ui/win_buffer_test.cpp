// The calculation panel in a started application: what it shows for a buffer, what typing and
// the sliders do to the buffer, and that looking at a buffer changes nothing.

#include "app_fixture.h"
#include "chem/buffer.h"
#include "project/project_file.h"
#include "ui/win_buffer.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <cmath>
#include <memory>
#include <set>

using namespace qorva;
using qorva::test::AppFixture;

namespace {

// System numbers passed to addEntry. The tests rely on 15 giving the Tris pair and 16 the Tricine
// pair; the last test uses 5, which gives acetic acid.
constexpr int kTris = 15;
constexpr int kTricine = 16; // weak acid titrated with sodium hydroxide

// Compared exactly: red marks invalid or too-dilute parts, green a usable stock volume. Other
// checks only test "not red".
const QColor kRed(196, 0, 0);
const QColor kGreen(0, 96, 24);

// Anything that is not a QLineEdit is cast to QLabel unchecked, so callers pass only labels or
// line edits.
std::string text(const QWidget* w) {
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text().toStdString();
    return static_cast<const QLabel*>(w)->text().toStdString();
}

// Line edits draw their text with the Text role and labels with WindowText, so this reads
// whichever role colours the visible text.
QColor colour(const QWidget* w) {
    const bool edit = qobject_cast<const QLineEdit*>(w) != nullptr;
    return w->palette().color(edit ? QPalette::Text : QPalette::WindowText);
}

// SetUp starts the application before each test. TearDown destroys the panel, which was built from
// *app_, before the fixture's own teardown runs.
class CalculationPanel : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
    }
    void TearDown() override {
        panel_.reset();
        AppFixture::TearDown();
    }

    // A project with one new buffer of the system, marked saved, shown in a fresh panel.
    void showNew(int system) {
        // markSaved() right after adding, so any later isModified() reflects only what the panel
        // did.
        ASSERT_TRUE(app_->project().addEntry("Buffer 1", system));
        app_->project().markSaved();
        makePanel();
    }

    // Sized 820 by 560 and shown. The ContentChanged notification then makes the panel fill itself
    // from the project.
    void makePanel() {
        panel_ = std::make_unique<WinBuffer>(*app_);
        panel_->resize(820, 560);
        panel_->show();
        panel_->onNotify(Notify::ContentChanged, nullptr);
    }

    Buffer& buffer() { return app_->project().entryAt(-1)->record(); }

    // Everything the panel shows from the buffer agrees with the buffer. A slider the user moved
    // by a step too small to reach the next value of its field stays where the user put it.
    void expectInStep(int movedRow = -1) {
        // Sliders run from 0 to 100 as position×100, rounded. For example, pH 8.06 in 7.06…9.06
        // has position 0.5 and slider value 50. The moved row may differ by up to 3.
        Buffer& b = buffer();
        const int rows[] = {Buffer::kConcentration, Buffer::kVolume, Buffer::kPh,
                            Buffer::kTemperature};
        for (int row = 0; row < 4; ++row) {
            const Value& v = b.input(rows[row]);
            const long expected = std::lround(v.position() * 100);
            if (row == movedRow)
                EXPECT_LE(std::abs(panel_->slider(row)->value() - expected), 3) << row;
            else
                EXPECT_EQ(panel_->slider(row)->value(), expected) << row;
        }
        EXPECT_EQ(text(panel_->edit(WinBuffer::kRowPh)), b.input(Buffer::kPh).formatted());
        EXPECT_EQ(text(panel_->edit(WinBuffer::kRowStock1)),
                  b.result(Buffer::kStock1Concentration).formatted());
        EXPECT_EQ(text(panel_->volumeLabel(0)), b.result(Buffer::kStock1Volume).formatted());
        EXPECT_EQ(text(panel_->volumeLabel(1)), b.result(Buffer::kStock2Volume).formatted());
        // The strength edit shows four decimals, as in 0.6081.
        char strength[32];
        std::snprintf(strength, sizeof strength, "%0.4f", b.result(Buffer::kStrength).value());
        EXPECT_EQ(text(panel_->strengthEdit()), strength);
        // The entry's stored properties must carry the same pH text as the buffer record, so the
        // panel keeps them in step.
        EXPECT_EQ(app_->project().entryAt(-1)->props().get("buffer.inp.ph"),
                  b.record().get("inp.ph"));
    }

    // selectAll makes the typed text replace the old one. An empty text is entered as a Delete
    // key, since typing an empty string sends no key.
    void typeInto(int row, const QString& typed) {
        QLineEdit* e = panel_->edit(row);
        e->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, typed);
    }

    std::unique_ptr<WinBuffer> panel_;
};

} // namespace

// The three vectors hold one value per row, in the order concentration, volume, pH, temperature,
// first stock, second stock. Note that the volume edit shows "1000.0" while its maximum label
// shows "2000" without decimals.
TEST_F(CalculationPanel, ShowsANewTrisBuffer) {
    showNew(kTris);
    EXPECT_EQ(panel_->objectName(), "WinBuffer");
    EXPECT_TRUE(panel_->content()->isEnabled());
    EXPECT_EQ(text(panel_->titleLine()), "Tris, free base / Tris hydrochloride with pKa 8.06");
    const std::vector<std::string> edits = {"1.000", "1000.0", "8.06", "24.0", "3.000", "3.000"};
    const std::vector<std::string> minimums = {"0.005", "1", "7.06", "0.0", "1.0", "1.0"};
    const std::vector<std::string> maximums = {"2.000", "2000", "9.06", "60.0", "5.0", "5.0"};
    for (int row = 0; row < WinBuffer::kRowCount; ++row) {
        EXPECT_EQ(text(panel_->edit(row)), edits[row]) << row;
        EXPECT_EQ(text(panel_->minimumLabel(row)), minimums[row]) << row;
        EXPECT_EQ(text(panel_->maximumLabel(row)), maximums[row]) << row;
        EXPECT_TRUE(panel_->rowValid(row));
        EXPECT_NE(colour(panel_->rowLabel(row)), kRed);
    }
    EXPECT_EQ(text(panel_->stockName(0)), "Tris, free base");
    EXPECT_EQ(text(panel_->stockName(1)), "Tris hydrochloride");
    EXPECT_EQ(text(panel_->strengthEdit()), "0.6081");
    // Both volumes are green. Only showing the buffer must leave the project unmodified.
    EXPECT_EQ(text(panel_->volumeLabel(0)), "130.62");
    EXPECT_EQ(text(panel_->volumeLabel(1)), "202.71");
    EXPECT_EQ(colour(panel_->volumeLabel(0)), kGreen);
    EXPECT_EQ(text(panel_->recipeLine()),
              "Add water up to 1000 ml. Check pH and correct it if necessary.");
    EXPECT_NE(colour(panel_->recipeLine()), kRed);
    EXPECT_EQ(panel_->slider(WinBuffer::kRowPh)->value(), 50);
    expectInStep();
    EXPECT_FALSE(app_->project().isModified());
}

TEST_F(CalculationPanel, TypedValuesOutOfRangeTurnTheRowRed) {
    struct Case {
        int row;
        const char* typed;
        int input;
        double value; // what the field takes
        bool valid;
        const char* recipe;
    };
    const char* water = "Add water up to 1000 ml. Check pH and correct it if necessary.";
    const Case cases[] = {
        {WinBuffer::kRowPh, "9.5", Buffer::kPh, 9.06, false, "Incorrect Data"},
        {WinBuffer::kRowPh, "7.5", Buffer::kPh, 7.5, true, water},
        {WinBuffer::kRowPh, "9.06", Buffer::kPh, 9.06, true, water},
        {WinBuffer::kRowVolume, "", Buffer::kVolume, 1.0, false, "Incorrect Data"},
        {WinBuffer::kRowVolume, "abc", Buffer::kVolume, 1.0, false, "Incorrect Data"},
        {WinBuffer::kRowVolume, "250", Buffer::kVolume, 250.0, true,
         "Add water up to 250 ml. Check pH and correct it if necessary."},
        {WinBuffer::kRowConcentration, "0.0004", Buffer::kConcentration, 0.005, false,
         "Incorrect Data"},
        {WinBuffer::kRowTemperature, "70", Buffer::kTemperature, 60.0, false, "Incorrect Data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        app_->replaceProject(DCSSolution());
        showNew(kTris);
        typeInto(c.row, QString::fromUtf8(c.typed));
        EXPECT_NEAR(buffer().input(c.input).value(), c.value, 1e-9);
        EXPECT_EQ(panel_->rowValid(c.row), c.valid);
        EXPECT_EQ(text(panel_->recipeLine()), c.recipe);
        // An invalid row turns its label, both limits and the recipe line red, and the recipe
        // reads "Incorrect Data".
        EXPECT_EQ(colour(panel_->rowLabel(c.row)) == kRed, !c.valid);
        EXPECT_EQ(colour(panel_->minimumLabel(c.row)) == kRed, !c.valid);
        EXPECT_EQ(colour(panel_->maximumLabel(c.row)) == kRed, !c.valid);
        EXPECT_EQ(colour(panel_->recipeLine()) == kRed, !c.valid);
        // The edit keeps what was typed; both volumes are non-zero, so an invalid row blanks
        // them.
        EXPECT_EQ(text(panel_->edit(c.row)), c.typed);
        EXPECT_EQ(text(panel_->volumeLabel(0)).empty(), !c.valid);
        EXPECT_EQ(text(panel_->volumeLabel(1)).empty(), !c.valid);
        EXPECT_TRUE(app_->project().isModified());
    }
}

// Each key updates the buffer at once, but the edit is not reformatted while typing. "3" then "37"
// stay as typed until Return shows "37.0".
TEST_F(CalculationPanel, TypingIntoTheTemperatureIsNotRewrittenUnderTheCursor) {
    showNew(kTris);
    QLineEdit* temperature = panel_->edit(WinBuffer::kRowTemperature);
    temperature->selectAll();
    QTest::keyClick(temperature, Qt::Key_3);
    EXPECT_EQ(temperature->text(), "3");
    EXPECT_DOUBLE_EQ(buffer().input(Buffer::kTemperature).value(), 3.0);
    QTest::keyClick(temperature, Qt::Key_7);
    EXPECT_EQ(temperature->text(), "37");
    EXPECT_DOUBLE_EQ(buffer().input(Buffer::kTemperature).value(), 37.0);
    // The rest of the panel followed every key.
    expectInStep();
    // Finishing the edit shows the value as the field formats it.
    QTest::keyClick(temperature, Qt::Key_Return);
    EXPECT_EQ(temperature->text(), "37.0");
    EXPECT_DOUBLE_EQ(buffer().input(Buffer::kTemperature).value(), 37.0);

    // An out-of-range temperature shows the clamped value once editing finishes, and what the
    // edit shows is what the buffer holds.
    temperature->selectAll();
    // 75 is invalid while being typed. Enter clamps it to 60, reformats the edit to "60.0" and
    // makes the row valid. The record stores the value with six decimals.
    QTest::keyClicks(temperature, "75");
    EXPECT_EQ(temperature->text(), "75");
    EXPECT_FALSE(panel_->rowValid(WinBuffer::kRowTemperature));
    QTest::keyClick(temperature, Qt::Key_Enter);
    EXPECT_EQ(temperature->text(), "60.0");
    EXPECT_TRUE(panel_->rowValid(WinBuffer::kRowTemperature));
    EXPECT_EQ(buffer().record().get("inp.temp"), "60.000000");
}

// Home and End move a slider to 0 or 100 and the edit to the field's minimum or maximum. The
// volume edit shows "2000.0" while its maximum label shows "2000".
TEST_F(CalculationPanel, SliderKeysMoveTheFieldAndRecalculate) {
    struct Case {
        int row;
        Qt::Key key;
        int position;
        const char* shown;
    };
    const Case cases[] = {
        {WinBuffer::kRowTemperature, Qt::Key_End, 100, "60.0"},
        {WinBuffer::kRowTemperature, Qt::Key_Home, 0, "0.0"},
        {WinBuffer::kRowPh, Qt::Key_End, 100, "9.06"},
        {WinBuffer::kRowPh, Qt::Key_Home, 0, "7.06"},
        {WinBuffer::kRowVolume, Qt::Key_End, 100, "2000.0"},
        {WinBuffer::kRowConcentration, Qt::Key_Home, 0, "0.005"},
        {WinBuffer::kRowStock1, Qt::Key_End, 100, "5.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        app_->replaceProject(DCSSolution());
        showNew(kTris);
        QTest::keyClick(panel_->slider(c.row), c.key);
        EXPECT_EQ(panel_->slider(c.row)->value(), c.position);
        EXPECT_EQ(text(panel_->edit(c.row)), c.shown);
        EXPECT_TRUE(panel_->rowValid(c.row));
        expectInStep();
        EXPECT_TRUE(app_->project().isModified());
    }
}

// The handle's rectangle comes from the style using an option filled from the slider. The test
// presses at its centre and sends 12 moves of 6 pixels left with the button held, checking the
// panel after each move.
TEST_F(CalculationPanel, DraggingAndSteppingThePhSliderRecalculatesAtEveryStep) {
    showNew(kTris);
    QSlider* s = panel_->slider(WinBuffer::kRowPh);
    QStyleOptionSlider option;
    option.initFrom(s);
    option.orientation = s->orientation();
    option.minimum = s->minimum();
    option.maximum = s->maximum();
    option.sliderPosition = s->sliderPosition();
    option.sliderValue = s->value();
    const QRect handle =
        s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
    QPoint at = handle.center();
    QTest::mousePress(s, Qt::LeftButton, {}, at);
    std::set<std::string> seen;
    for (int step = 0; step < 12; ++step) {
        at += QPoint(-6, 0);
        QMouseEvent move(QEvent::MouseMove, at, s->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(s, &move);
        expectInStep(WinBuffer::kRowPh);
        seen.insert(buffer().input(Buffer::kPh).formatted());
    }
    QTest::mouseRelease(s, Qt::LeftButton, {}, at);
    // More than five different pH texts during the drag means recalculation happened while
    // dragging, not only on release. Moving left ends below the middle value, 8.06.
    EXPECT_GT(seen.size(), 5U);
    EXPECT_LT(buffer().input(Buffer::kPh).value(), 8.06);

    seen.clear();
    // Twenty single Right steps must give at least seven different two-decimal pH texts. Several
    // slider steps can share one shown value.
    for (int step = 0; step < 20; ++step) {
        QTest::keyClick(s, Qt::Key_Right);
        expectInStep(WinBuffer::kRowPh);
        seen.insert(buffer().input(Buffer::kPh).formatted());
    }
    EXPECT_GE(seen.size(), 7U);
}

TEST_F(CalculationPanel, StocksThatJustFillTheVolumeNeedNoWater) {
    showNew(kTris);
    // Both stocks as weak as the buffer: together they are exactly the final volume.
    QTest::keyClick(panel_->slider(WinBuffer::kRowStock1), Qt::Key_Home);
    QTest::keyClick(panel_->slider(WinBuffer::kRowStock2), Qt::Key_Home);
    EXPECT_EQ(text(panel_->edit(WinBuffer::kRowStock1)), "1.000");
    const double sum = buffer().result(Buffer::kStock1Volume).value() +
                       buffer().result(Buffer::kStock2Volume).value();
    EXPECT_NEAR(sum, 1000.0, 0.1);
    EXPECT_EQ(text(panel_->recipeLine()), "Check pH and correct it if necessary.");
    EXPECT_NE(colour(panel_->recipeLine()), kRed);
    expectInStep();
}

TEST_F(CalculationPanel, StocksTooDiluteForTheVolumeAreSaidPlainly) {
    showNew(kTricine);
    EXPECT_FALSE(panel_->tooDilute());
    // The weak acid alone fills the volume when its stock is as weak as the buffer; the
    // hydroxide comes on top.
    QTest::keyClick(panel_->slider(WinBuffer::kRowStock1), Qt::Key_Home);
    // ASSERT, because the checks below only make sense when the volumes exceed the final volume.
    const double sum = buffer().result(Buffer::kStock1Volume).value() +
                       buffer().result(Buffer::kStock2Volume).value();
    ASSERT_GT(sum, 1000.1);
    EXPECT_TRUE(panel_->tooDilute());
    EXPECT_EQ(panel_->recipeLine()->text(), WinBuffer::tooDiluteText());
    EXPECT_EQ(colour(panel_->recipeLine()), kRed);
    for (int row : {WinBuffer::kRowStock1, WinBuffer::kRowStock2}) {
        EXPECT_EQ(colour(panel_->rowLabel(row)), kRed);
        EXPECT_EQ(colour(panel_->minimumLabel(row)), kRed);
    }
    // Unlike an invalid row, a too-dilute recipe keeps showing the volumes and colours them red.
    // The pH row stays uncoloured.
    EXPECT_EQ(colour(panel_->volumeLabel(0)), kRed);
    EXPECT_EQ(colour(panel_->volumeLabel(1)), kRed);
    EXPECT_FALSE(text(panel_->volumeLabel(0)).empty());
    EXPECT_NE(colour(panel_->rowLabel(WinBuffer::kRowPh)), kRed);

    // A stronger stock makes it a recipe again.
    QTest::keyClick(panel_->slider(WinBuffer::kRowStock1), Qt::Key_End);
    EXPECT_FALSE(panel_->tooDilute());
    EXPECT_EQ(colour(panel_->volumeLabel(0)), kGreen);
    EXPECT_NE(colour(panel_->rowLabel(WinBuffer::kRowStock1)), kRed);
    EXPECT_NE(text(panel_->recipeLine()), WinBuffer::tooDiluteText().toStdString());
}

// Loads the example project. The first buffer gets pH 8.125, one decimal more than the edit shows;
// synchronise() copies it into the entry's properties. The properties of every entry are copied
// before anything is shown.
TEST_F(CalculationPanel, ViewingEveryBufferOfAReopenedProjectChangesNothing) {
    DCSSolution doc;
    ASSERT_TRUE(ProjectFile::load(doc, QORVA_SOURCE_DIR "/examples/protein_purification.buff"));
    app_->replaceProject(std::move(doc));
    ASSERT_GE(app_->project().count(), 2);
    // A pH stored with more decimals than the field shows must survive being looked at.
    DCSProject* first = app_->project().entryAt(0);
    first->record().setInput(Buffer::kPh, 8.125, true);
    first->synchronise();
    app_->project().markSaved();
    std::vector<DProps> before;
    for (const DCSProject& e : app_->project().entries())
        before.push_back(e.props());

    makePanel();
    // Each entry is selected and announced. The title line must be the entry's buffer.desc.
    for (int i = 0; i < app_->project().count(); ++i) {
        ASSERT_TRUE(app_->project().select(i));
        panel_->onNotify(Notify::SelectionChanged, nullptr);
        EXPECT_TRUE(panel_->showsEntry());
        EXPECT_EQ(text(panel_->titleLine()),
                  app_->project().entryAt(i)->props().get("buffer.desc"));
    }
    ASSERT_TRUE(app_->project().select(0));
    panel_->onNotify(Notify::ProjectLoaded, nullptr);
    // After every entry has been shown and a ProjectLoaded notification sent, nothing is modified
    // and every entry's properties equal the copy. The stored pH keeps "8.125000" while the edit
    // shows "8.13".
    EXPECT_FALSE(app_->project().isModified());
    for (int i = 0; i < app_->project().count(); ++i)
        EXPECT_TRUE(app_->project().entryAt(i)->props().equals(before[i])) << i;
    EXPECT_EQ(app_->project().entryAt(0)->props().get("buffer.inp.ph"), "8.125000");
    EXPECT_EQ(text(panel_->edit(WinBuffer::kRowPh)), "8.13");
}

TEST_F(CalculationPanel, WithoutABufferEverythingIsEmptyAndDisabled) {
    showNew(kTris);
    // Only a notification: the project still holds Buffer 1, but the panel empties its fields and
    // disables its content.
    panel_->onNotify(Notify::ProjectCleared, nullptr);
    EXPECT_FALSE(panel_->showsEntry());
    EXPECT_FALSE(panel_->content()->isEnabled());
    for (int row = 0; row < WinBuffer::kRowCount; ++row) {
        EXPECT_EQ(text(panel_->edit(row)), "");
        EXPECT_EQ(text(panel_->minimumLabel(row)), "");
    }
    EXPECT_EQ(text(panel_->recipeLine()), "");
    EXPECT_EQ(text(panel_->titleLine()), "");
    EXPECT_EQ(text(panel_->strengthEdit()), "");
    // A slider step or a typed text without a buffer does nothing.
    QTest::keyClick(panel_->slider(WinBuffer::kRowPh), Qt::Key_End);
    // End on the pH slider while cleared leaves the buffer at 8.06.
    EXPECT_DOUBLE_EQ(buffer().input(Buffer::kPh).value(), 8.06);

    // The selection is looked up when shown: after a deletion the panel shows what is left.
    ASSERT_TRUE(app_->project().addEntry("Buffer 2", 5));
    ASSERT_TRUE(app_->project().select(0));
    ASSERT_TRUE(app_->project().removeSelected());
    panel_->onNotify(Notify::ContentChanged, nullptr);
    EXPECT_EQ(text(panel_->stockName(0)), "Acetic acid");
    QTest::keyClick(panel_->slider(WinBuffer::kRowPh), Qt::Key_End);
    EXPECT_EQ(text(panel_->edit(WinBuffer::kRowPh)), "5.76");
    EXPECT_DOUBLE_EQ(app_->project().entryAt(0)->record().input(Buffer::kPh).value(), 5.76);
}

TEST_F(CalculationPanel, ScrollsOnlyWhenTheContentIsTaller) {
    showNew(kTris);
    // The bar stays off both 40 pixels above the content's height and 2 pixels below it, so a
    // little shortfall does not switch it on. At half the height it is on, with a single step of
    // 10.
    const int contentHeight = panel_->content()->minimumSizeHint().height();
    panel_->resize(820, contentHeight + 40);
    EXPECT_EQ(panel_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    panel_->resize(820, contentHeight - 2);
    EXPECT_EQ(panel_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    panel_->resize(820, contentHeight / 2);
    EXPECT_EQ(panel_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QScrollBar* bar = panel_->verticalScrollBar();
    EXPECT_EQ(bar->singleStep(), 10);
    EXPECT_GT(bar->maximum(), 0);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar->value(), bar->maximum());
}
