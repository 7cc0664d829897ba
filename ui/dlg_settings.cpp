/*
 * Builds the printer settings dialog and reads its answers back. Each printer name becomes one
 * check-box row, unchecked when it matches the excluded setting. Excluded names that match no
 * listed printer are kept apart in absent_. excludedList() later joins the unchecked rows with
 * those kept names. userName() returns the name field cut to kMaxName characters and trimmed.
 */
#include "ui/dlg_settings.h"

#include "core/text.h"
#include "core/translations.h"
#include "report/printer_list.h"
#include "ui/edit_text.h"
#include "ui/named_fonts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace qorva {

namespace {

// As long as the label's author field takes.
constexpr int kMaxName = 64;

// The match ignores case, so an excluded "laser" still unchecks a printer listed as "Laser".
bool containsName(const std::vector<UString>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [name](const UString& n) { return equalsNoCase(n, name); });
}

} // namespace

DlgSettings::DlgSettings(const std::vector<UString>& names, std::string_view excluded,
                         std::string_view userName, const DProps& texts, const TGDIMap& fonts,
                         QWidget* parent)
    : QDialog(parent)
    , names_(names) {
    setObjectName(QStringLiteral("DlgSettings"));
    setWindowTitle(qtext(Translations::text(texts, "title", "Settings")));
    // off is searched again below to set each row's check box.
    const std::vector<UString> off = splitPrinterNames(excluded);
    // Example: names {"Laser", "Ink"} and off {"laser", "Fax"}. "laser" matches "Laser", but "Fax"
    // matches nothing and goes to absent_, so saving the dialog does not drop it.
    for (const UString& name : off) {
        if (!containsName(names_, name))
            absent_.push_back(name);
    }

    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        qtext(Translations::text(texts, "text.1",
                                 "Uncheck printer you don't want to be included in report's "
                                 "'Printers' list. Excluding printer can speed up loading, but "
                                 "this printer becomes unavailable for the program.")),
        this);
    text->setObjectName(QStringLiteral("text"));
    text->setWordWrap(true);
    useNamedFont(text, fonts, "small");

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("printers"));
    const QString caption = qtext(Translations::text(texts, "printer", "Printer"));
    list_->setHeaderLabels({caption});
    list_->setAccessibleName(caption);
    list_->setRootIsDecorated(false);
    useNamedFont(list_, fonts, "normal");
    // Rows are added in the order of names_, so row i stands for names_[i]; excludedList() depends
    // on this.
    for (const UString& name : names_) {
        auto* item = new QTreeWidgetItem(list_, {qtext(name)});
        // Without Qt::ItemIsEditable the name cannot be changed in place, only checked or
        // unchecked.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, containsName(off, name) ? Qt::Unchecked : Qt::Checked);
    }

    auto* userLabel = new QLabel(qtext(Translations::text(texts, "user", "Your name")), this);
    useNamedFont(userLabel, fonts, "small");
    user_ = new QLineEdit(qtext(userName), this);
    user_->setObjectName(QStringLiteral("user"));
    // setMaxLength counts UTF-16 units; userName() cuts again by characters, so the stored name
    // never exceeds kMaxName characters.
    user_->setMaxLength(kMaxName);
    user_->setAccessibleName(userLabel->text());
    userLabel->setBuddy(user_);
    useNamedFont(user_, fonts, "normal");

    auto* ok = new QPushButton(qtext(Translations::text(texts, "ok", "OK")), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    useNamedFont(ok, fonts, "buttBold");
    auto* cancel = new QPushButton(qtext(Translations::text(texts, "cancel", "Cancel")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    useNamedFont(cancel, fonts, "buttNorm");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(text);
    // Stretch factor 1 gives the printer list all the spare height when the dialog grows.
    layout->addWidget(list_, 1);
    layout->addWidget(userLabel);
    layout->addWidget(user_);
    layout->addLayout(buttons);
    resize(420, 360);
}

UString DlgSettings::userName() const {
    // The cut comes first and the trim after. For example, "  Ann  " becomes "Ann".
    return trim(fromLineText(user_->text(), kMaxName));
}

UString DlgSettings::excludedList() const {
    std::vector<UString> off;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        // Any state other than Checked counts as excluded.
        if (list_->topLevelItem(i)->checkState(0) != Qt::Checked)
            off.push_back(names_[static_cast<std::size_t>(i)]);
    }
    // Kept names follow the unchecked ones, so the result lists excluded printers in list order
    // and then the absent names.
    off.insert(off.end(), absent_.begin(), absent_.end());
    return joinPrinterNames(off);
}

} // namespace qorva
