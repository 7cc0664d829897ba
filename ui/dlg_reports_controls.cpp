/*
 * Builds the controls panel of the reports window: a row of buttons from the kButtons table with
 * the page label after Previous, and under it a grid of three labelled lists for layout, colours
 * and printer. Captions and tooltips come from the texts copy, falling back to the table's
 * built-in words. Buttons are registered with the panel through addControl, so the owner finds
 * them by id with button(). The lists' activated signals are forwarded as layoutChosen,
 * coloursChosen and printerChosen, and the owner calls setPage and setColours to show page numbers
 * and to match the texts to the background.
 */
#include "ui/dlg_reports_controls.h"

#include "core/translations.h"
#include "report/tgdi_map.h"
#include "ui/edit_text.h"
#include "ui/kit/ic_button.h"
#include "ui/named_fonts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace qorva {

namespace {

// One entry per button: the id, the object name, the translation key, the built-in caption, the
// image name and the built-in hint.
struct ButtonText {
    DlgReportsControls::Id id;
    const char* name;
    const char* key;
    const char* caption;
    const char* image;
    const char* hint;
};

// The table order is the order of the row on screen; the spacings and the page label are placed by
// id in the loop, not by position.
constexpr ButtonText kButtons[] = {
    {DlgReportsControls::kClose, "close", "close", "Close", "", ""},
    {DlgReportsControls::kPrint, "print", "print", "Print", "", "Print with the selected printer"},
    {DlgReportsControls::kSave, "save", "save", "Save", "BSAVE24", "Save to the file"},
    {DlgReportsControls::kFitWindow, "fitw", "fitw", "Fit to Window", "", ""},
    {DlgReportsControls::kFitWidth, "fith", "fith", "Fit by Width", "", ""},
    {DlgReportsControls::kPrev, "prev", "prev", "Previous Page", "BUP24", ""},
    {DlgReportsControls::kNext, "next", "next", "Next Page", "BDOWN24", ""},
    {DlgReportsControls::kProps, "props", "props", "Properties", "", ""},
};

} // namespace

DlgReportsControls::DlgReportsControls(const DProps& texts, const TGDIMap& fonts, QWidget* parent)
    : ICPanel(kPanelId, parent)
    , texts_(texts) {
    setObjectName(QStringLiteral("DlgReportsControls"));
    setBottomBorder(true);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (const ButtonText& b : kButtons) {
        UString caption = Translations::text(texts_, b.key, b.caption);
        // The hint is the key's tag in texts_, else the table's hint.
        UString hint = texts_.getTag(b.key);
        if (hint.empty())
            hint = b.hint;
        // Caption, image and hint go to the button as one "caption#image#hint" text; an empty
        // image, as for Close, leaves the middle part empty.
        auto* button = addControl(new ICButton(b.id, caption + "#" + b.image + "#" + hint, this));
        button->setObjectName(QString::fromLatin1(b.name));
        // Print is the only button with the bold font.
        useNamedFont(button, fonts, b.id == kPrint ? "buttBold" : "buttNorm");
        button->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(button);
        if (b.id == kSave || b.id == kFitWidth)
            row->addSpacing(10);
        // The page label goes straight after Previous, so it sits between Previous and Next.
        if (b.id == kPrev) {
            page_ = new QLabel(this);
            page_->setObjectName(QStringLiteral("page"));
            page_->setAlignment(Qt::AlignCenter);
            page_->setMinimumWidth(70);
            useNamedFont(page_, fonts, "small");
            row->addWidget(page_);
        }
        if (b.id == kNext)
            row->addSpacing(10);
    }
    row->addStretch(1);

    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(6);
    lists->setVerticalSpacing(2);
    // addList fills labels_[i] through its reference argument.
    layouts_ = addList("layouts", qtext(Translations::text(texts_, "layout", "Layout")),
                       qtext(texts_.getTag("layout")), labels_[0]);
    colours_ = addList("colors", qtext(Translations::text(texts_, "colors.name", "Colors")),
                       qtext(texts_.getTag("colors")), labels_[1]);
    printers_ = addList("printers", qtext(Translations::text(texts_, "printer", "Printer")),
                        qtext(texts_.getTag("printer")), labels_[2]);
    QComboBox* const combos[] = {layouts_, colours_, printers_};
    // Row 0 of the grid holds the labels and row 1 the lists, one column each.
    for (int i = 0; i < 3; ++i) {
        useNamedFont(labels_[i], fonts, "small");
        useNamedFont(combos[i], fonts, "normal");
        lists->addWidget(labels_[i], 0, i);
        lists->addWidget(combos[i], 1, i);
    }
    layouts_->setMinimumWidth(140);
    colours_->setMinimumWidth(140);
    printers_->setMinimumWidth(200);
    // The lists keep their widths at the left; the room left over stays at the right.
    lists->setColumnStretch(3, 1);
    // builtin is indexed by the entries already added, so the three keys pair with Automatic,
    // Color and Monochrome in order; the list index is the 0 to 2 value that chooseColours
    // accepts.
    for (const char* key : {"colors.auto", "colors.color", "colors.mono"}) {
        static const char* const builtin[] = {"Automatic", "Color", "Monochrome"};
        const int n = colours_->count();
        colours_->addItem(qtext(Translations::text(texts_, key, builtin[n])));
    }

    auto* layout = new QVBoxLayout(this);
    // The bottom margin is enlarged by the border height, so the border drawn at the bottom does
    // not overlap the lists.
    layout->setContentsMargins(8, 6, 8, 6 + kBottomBorderHeight);
    layout->setSpacing(6);
    layout->addLayout(row);
    layout->addLayout(lists);

    connect(layouts_, &QComboBox::activated, this, &DlgReportsControls::layoutChosen);
    connect(colours_, &QComboBox::activated, this, &DlgReportsControls::coloursChosen);
    connect(printers_, &QComboBox::activated, this, &DlgReportsControls::printerChosen);
}

// The label is made the list's buddy, so its shortcut moves the focus to the list; the list keeps
// a fixed size that follows its contents.
QComboBox* DlgReportsControls::addList(const char* name, const QString& caption,
                                       const QString& hint, QLabel*& label) {
    label = new QLabel(caption, this);
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setAccessibleName(caption);
    combo->setToolTip(hint);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setBuddy(combo);
    return combo;
}

ICButton* DlgReportsControls::button(Id id) const {
    // Null when the control registered for the id is not an ICButton.
    return dynamic_cast<ICButton*>(control(id));
}

// Page 3 of 12 gives "Page", a line break, then "3 of 12", with "Page" and "of" translated.
QString DlgReportsControls::pageText(const DProps& texts, int page, int count) {
    return qtext(Translations::text(texts, "page", "Page")) + QLatin1Char('\n') +
           QStringLiteral("%1 %2 %3")
               .arg(page)
               .arg(qtext(Translations::text(texts, "of", "of")))
               .arg(count);
}

void DlgReportsControls::setPage(int page, int count) {
    page_->setText(pageText(texts_, page, count));
}

void DlgReportsControls::setColours(QColor background) {
    setBackground(background);
    // Dark backgrounds get white texts.
    const int sum = background.red() + background.green() + background.blue();
    const QColor text = sum < 384 ? Qt::white : Qt::black;
    for (QLabel* label : {page_, labels_[0], labels_[1], labels_[2]}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, text);
        label->setPalette(pal);
    }
    // The controls of group 0 take their text colour from the "color.text" option as hexadecimal
    // RGB, not from the palette.
    for (ICControl* c : groupControls(0))
        c->options().set("color.text", text == Qt::white ? "0xFFFFFF" : "0x000000");
}

} // namespace qorva
