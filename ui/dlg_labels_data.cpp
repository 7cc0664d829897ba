/*
 * Lays out the label data dialog: author and date fields, buttons that fill them from the stored
 * user name or today's date, an always-today check box, and OK and Cancel. The tree supplies the
 * starting values. Only accept writes back, so Cancel leaves the tree as it was. Each button's
 * clicked signal is connected straight to its own action.
 */
#include "ui/dlg_labels_data.h"

#include "core/file_time.h"
#include "core/translations.h"
#include "ui/edit_text.h"
#include "ui/kit/ic_button.h"
#include "ui/named_fonts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace qorva {

namespace {

// The numbers handed to each ICButton; the actions below are tied to the clicked signals, not to
// these numbers.
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kUser = 3;
constexpr int kToday = 4;
// A label has room for this much; more would run over the neighbouring field.
constexpr int kMaxField = 64;

} // namespace

UString DlgLabelsData::todayText() {
    // The same pattern serves the Today button and the starting date when "today" is set.
    return formatDate(timeParts(), "yyyy.MM.dd");
}

DlgLabelsData::DlgLabelsData(DProps& tree, const DProps& texts, const TGDIMap& fonts,
                             QWidget* parent)
    : QDialog(parent)
    , tree_(tree) {
    setObjectName(QStringLiteral("DlgLabelsData"));
    setWindowTitle(qtext(Translations::text(texts, "title", "Layout Data")));
    // Looks a key up in the translation section and falls back to the built-in English text.
    const auto text = [&texts](std::string_view key, std::string_view builtin) {
        return qtext(Translations::text(texts, key, builtin));
    };

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 12);

    auto* authorLabel = new QLabel(text("name", "CREATED BY"), this);
    author_ = new QLineEdit(this);
    author_->setObjectName(QStringLiteral("name"));
    author_->setMaxLength(kMaxField);
    author_->setAccessibleName(authorLabel->text());
    authorLabel->setBuddy(author_);
    auto* user = new ICButton(kUser, text("user", "<< User").toStdString(), this);
    user->setObjectName(QStringLiteral("user"));
    useNamedFont(user, fonts, "buttNorm");

    auto* dateLabel = new QLabel(text("date", "DATE"), this);
    date_ = new QLineEdit(this);
    date_->setObjectName(QStringLiteral("date"));
    date_->setMaxLength(kMaxField);
    date_->setAccessibleName(dateLabel->text());
    dateLabel->setBuddy(date_);
    auto* today = new ICButton(kToday, text("today", "<< Today").toStdString(), this);
    today->setObjectName(QStringLiteral("today"));
    useNamedFont(today, fonts, "buttNorm");

    today_ = new QCheckBox(text("today.always", "Always today's date"), this);
    today_->setObjectName(QStringLiteral("todayCheck"));
    today_->setAccessibleName(today_->text());

    auto* ok = new ICButton(kOk, text("ok", "OK").toStdString(), this);
    ok->setObjectName(QStringLiteral("ok"));
    useNamedFont(ok, fonts, "buttBold");
    auto* cancel = new ICButton(kCancel, text("cancel", "Cancel").toStdString(), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    useNamedFont(cancel, fonts, "buttNorm");

    for (QLabel* label : {authorLabel, dateLabel})
        useNamedFont(label, fonts, "group");
    for (QLineEdit* edit : {author_, date_}) {
        useNamedFont(edit, fonts, "calc");
        // Both edits get the same minimum width, so the fields line up in the first column.
        edit->setMinimumWidth(220);
    }

    grid->addWidget(authorLabel, 0, 0);
    grid->addWidget(author_, 1, 0);
    grid->addWidget(user, 1, 1);
    grid->addWidget(dateLabel, 2, 0);
    grid->addWidget(date_, 3, 0);
    grid->addWidget(today, 3, 1);
    grid->addWidget(today_, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // Read once here. The lambda keeps its own copy, so "<< User" fills in the name the tree held
    // when the dialog opened.
    const UString userName = tree_.get("user");
    connect(user, &ICButton::clicked, this,
            [this, userName] { author_->setText(qtext(userName)); });
    connect(today, &ICButton::clicked, this, [this] { date_->setText(qtext(todayText())); });
    connect(ok, &ICButton::clicked, this, &DlgLabelsData::accept);
    connect(cancel, &ICButton::clicked, this, &DlgLabelsData::reject);

    author_->setText(qtext(tree_.get("name")));
    // Only "1" counts as checked; any other value, or none, leaves the box clear. When it is
    // checked, the stored date is ignored and today's date is shown.
    const bool always = tree_.get("today") == "1";
    today_->setChecked(always);
    date_->setText(qtext(always ? todayText() : tree_.get("date")));
}

void DlgLabelsData::accept() {
    // Both fields pass through fromLineText with the same limit as the edits.
    tree_.set("name", fromLineText(author_->text(), kMaxField));
    tree_.set("date", fromLineText(date_->text(), kMaxField));
    tree_.set("today", today_->isChecked() ? "1" : "0");
    // Closes with Accepted only after the tree is written, so the caller finds the new values once
    // exec returns.
    done(Accepted);
}

} // namespace qorva
