/*
 * Builds the project dialog with a name line and a description box, and keeps OK enabled only
 * while the trimmed name is non-empty. The tree supplies the starting name and description and an
 * optional title key. accept writes back the trimmed values and closes with result 1. The
 * translation section is kept in texts_, so checkName can read the error text at each edit.
 */
#include "ui/dlg_project.h"

#include "core/text.h"
#include "ui/named_fonts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qorva {

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Translated texts may carry "\r\n" as two escaped characters for a line break.
UString withLineBreaks(UString text) {
    replaceAll(text, "\\r\\n", "\n");
    return text;
}

} // namespace

DlgProject::DlgProject(DProps& tree, const DProps& texts, const TGDIMap& fonts, QWidget* parent)
    : QDialog(parent)
    , tree_(tree)
    , texts_(texts) {
    setObjectName(QStringLiteral("DlgProject"));
    // An empty or absent title key falls back to "title". A key missing from the section falls
    // back to the section's "title", and then to the built-in text.
    const UString titleKey = tree_.get("title");
    setWindowTitle(qs(texts_.get(titleKey.empty() ? UString("title") : titleKey,
                                 texts_.get("title", "Create New Project"))));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 12);
    grid->setVerticalSpacing(6);

    auto* nameLabel = new QLabel(qs(texts_.get("project.name", "Project Name")), this);
    useNamedFont(nameLabel, fonts, "group");
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    useNamedFont(name_, fonts, "calc");
    name_->setAccessibleName(nameLabel->text());
    nameLabel->setBuddy(name_);

    auto* descLabel = new QLabel(qs(texts_.get("project.desc", "Project Description")), this);
    useNamedFont(descLabel, fonts, "group");
    desc_ = new QPlainTextEdit(this);
    desc_->setObjectName(QStringLiteral("desc"));
    useNamedFont(desc_, fonts, "calc");
    desc_->setAccessibleName(descLabel->text());
    // Tab moves the focus instead of inserting a tab character, so the keyboard can reach the
    // buttons.
    desc_->setTabChangesFocus(true);
    // Tall enough for four lines in the box's current font.
    desc_->setMinimumHeight(desc_->fontMetrics().lineSpacing() * 4);
    descLabel->setBuddy(desc_);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("error"));
    note_->setAccessibleName(QStringLiteral("Error"));
    useNamedFont(note_, fonts, "note");
    QPalette pal = note_->palette();
    pal.setColor(QPalette::WindowText, QColor(192, 0, 0));
    note_->setPalette(pal);

    ok_ = new QPushButton(qs(texts_.get("ok", "OK")), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    useNamedFont(ok_, fonts, "buttBold");
    auto* cancel = new QPushButton(qs(texts_.get("cancel", "Cancel")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    useNamedFont(cancel, fonts, "buttNorm");
    connect(ok_, &QPushButton::clicked, this, &DlgProject::accept);
    connect(cancel, &QPushButton::clicked, this, &DlgProject::reject);

    auto* buttons = new QHBoxLayout;
    // The note shares the button row and takes the spare width, which pushes the buttons to the
    // right.
    buttons->addWidget(note_, 1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name_, 1, 0);
    grid->addWidget(descLabel, 2, 0);
    grid->addWidget(desc_, 3, 0);
    grid->addLayout(buttons, 4, 0);

    name_->setText(qs(tree_.get("name")));
    desc_->setPlainText(qs(tree_.get("desc")));
    // Connected after the starting text is set, so the explicit checkName call makes the first
    // check.
    connect(name_, &QLineEdit::textChanged, this, &DlgProject::checkName);
    checkName();
    resize(sizeHint().expandedTo(QSize(380, 0)));
}

void DlgProject::checkName() {
    // A name made only of whitespace counts as empty.
    valid_ = !trim(name_->text().toStdString()).empty();
    error_ =
        valid_ ? UString() : withLineBreaks(texts_.get("error.empty", "Name is not specified"));
    note_->setText(qs(error_));
    ok_->setEnabled(valid_);
}

void DlgProject::accept() {
    checkName();
    if (!valid_)
        return;
    tree_.set("name", trim(name_->text().toStdString()));
    // The description is trimmed the same way as the name.
    tree_.set("desc", trim(desc_->toPlainText().toStdString()));
    // Result 1 equals QDialog::Accepted, so exec reports the dialog as accepted.
    done(1);
}

} // namespace qorva
