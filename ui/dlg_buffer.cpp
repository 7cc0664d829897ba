/*
 * Builds the buffer dialog, fills the system list from the catalogue's descriptions and checks the
 * name on every edit. checkName sets valid_ and error_, shows the error and enables or disables
 * OK. accept runs the check again before it writes the trimmed name and the selected row back into
 * the caller's params. done and closeEvent store the window geometry in a function-level static,
 * and the constructor restores it on the next run.
 */
#include "ui/dlg_buffer.h"

#include "chem/catalogue.h"
#include "core/text.h"
#include "core/translations.h"
#include "project/dcs_project.h"
#include "ui/named_fonts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>

namespace qorva {

namespace {

// Serves both as the edit's length limit and as the cut taken before trimming, so the checked name
// and the stored name come from the same characters.
constexpr int kMaxNameLength = 1023;

const QColor kErrorColour(196, 0, 0);
const QColor kValidNameColour(0, 0, 24);
const QColor kInvalidNameColour(30, 70, 30);

// Uses the view's explicit size, so the view needs no terminating null.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Skips setPalette when the role already has this colour, so a repeated check with the same result
// leaves the palette untouched.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = widget->palette();
    if (pal.color(role) == colour)
        return;
    pal.setColor(role, colour);
    widget->setPalette(pal);
}

// Where the dialog stood when it last closed; the next run opens there. Kept in memory only.
QByteArray& rememberedGeometry() {
    // A function-local static: created on first use and shared by every dialog for the rest of the
    // program.
    static QByteArray geometry;
    return geometry;
}

} // namespace

DlgBuffer::DlgBuffer(DProps& params, const DProps& texts, const TGDIMap& fonts,
                     std::vector<UString> names, QWidget* parent)
    : QDialog(parent)
    , params_(params)
    , texts_(texts)
    , names_(std::move(names))
    , original_(params.get("name")) {
    setObjectName(QStringLiteral("DlgBuffer"));
    setWindowTitle(text(params.get("title"), "Create New Buffer"));
    useNamedFont(this, fonts, "text");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setVerticalSpacing(6);

    auto* listCaption = new QLabel(text(params.get("hlist"), "Choose Buffer"), this);
    listCaption->setObjectName(QStringLiteral("hlist"));
    useNamedFont(listCaption, fonts, "group");
    grid->addWidget(listCaption, 0, 0, 1, 2);

    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("systems"));
    useNamedFont(list_, fonts, "body");
    list_->setToolTip(
        qs(texts_.getTag("buffer.menu", "Choose buffer from the list of available buffers")));
    // Adds rows until the first description that trims to empty. The row number is the system
    // index, which is why "id" maps straight to the current index. Each item is shown with a
    // leading space.
    for (int i = 0;; ++i) {
        const UString description = systemDescription(i);
        if (trim(description).empty())
            break;
        list_->addItem(qs(" " + description));
    }
    listCaption->setBuddy(list_);
    list_->setAccessibleName(listCaption->text());
    grid->addWidget(list_, 1, 0, 1, 2);

    auto* nameCaption = new QLabel(text("buffer.name", "Buffer Name"), this);
    nameCaption->setObjectName(QStringLiteral("nameCaption"));
    useNamedFont(nameCaption, fonts, "group");
    grid->addWidget(nameCaption, 2, 0, 1, 2);

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    name_->setMaxLength(kMaxNameLength);
    useNamedFont(name_, fonts, "calc");
    nameCaption->setBuddy(name_);
    name_->setAccessibleName(nameCaption->text());
    grid->addWidget(name_, 3, 0);

    errorLine_ = new QLabel(this);
    errorLine_->setObjectName(QStringLiteral("error"));
    errorLine_->setWordWrap(true);
    useNamedFont(errorLine_, fonts, "note");
    setColour(errorLine_, QPalette::WindowText, kErrorColour);
    grid->addWidget(errorLine_, 3, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(4, 1);

    ok_ = new QPushButton(text("ok", "OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    useNamedFont(ok_, fonts, "buttBold");
    cancel_ = new QPushButton(text("cancel", "Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    useNamedFont(cancel_, fonts, "buttNorm");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 5, 0, 1, 2);
    connect(ok_, &QPushButton::clicked, this, &DlgBuffer::accept);
    connect(cancel_, &QPushButton::clicked, this, &DlgBuffer::reject);

    // A renamed buffer keeps its system: the list shows it and cannot be opened.
    const bool rename = std::atol(params.get("mode").c_str()) == 1;
    int row = 0;
    if (rename) {
        // An id outside the list, for example 99 with 40 rows or a negative one, falls back to the
        // first row; a non-number reads as 0 through atoi.
        row = std::atoi(params.get("id").c_str());
        if (row < 0 || row >= list_->count())
            row = 0;
    }
    list_->setCurrentIndex(row);
    list_->setEnabled(!rename);

    // Set before the textChanged connection, so this text does not trigger checkName; the explicit
    // call after the connect makes the first check.
    name_->setText(qs(original_));
    name_->selectAll();
    connect(name_, &QLineEdit::textChanged, this, [this] { checkName(); });
    checkName();

    // The width comes from the laid-out content and the height is at least kMinimumHeight; a
    // remembered geometry then overrides both size and position.
    setMinimumSize(sizeHint().width(), kMinimumHeight);
    resize(minimumSize());
    if (!rememberedGeometry().isEmpty())
        restoreGeometry(rememberedGeometry());
    name_->setFocus();
}

DlgBuffer::~DlgBuffer() = default;

QString DlgBuffer::text(std::string_view key, std::string_view builtin) const {
    return qs(Translations::text(texts_, key, builtin));
}

void DlgBuffer::checkName() {
    valid_ = true;
    UString error;
    // Cuts to kMaxNameLength before trimming, exactly as accept does, so the checked name and the
    // stored name agree.
    const UString name = trim(name_->text().left(kMaxNameLength).toStdString());
    if (name.empty()) {
        error = Translations::text(texts_, "error.empty",
                                   "Buffer name cannot be empty, please specify");
        valid_ = false;
    } else if (!DCSProject::isValidName(name)) {
        // The project would refuse such a name; letting it through here would end in an Add
        // that silently does nothing.
        error = Translations::text(texts_, "error.invalid",
                                   "Buffer name cannot contain line breaks, <!-- or -->");
        valid_ = false;
    } else if (std::find(names_.begin(), names_.end(), name) != names_.end() && name != original_) {
        error = Translations::text(texts_, "error.exist",
                                   "Such buffer already exists, please use different name");
        valid_ = false;
    }
    // Translated texts may hold the two escaped characters \r\n; they become a real CR LF in
    // error_.
    replaceAll(error, "\\r\\n", "\r\n");
    error_ = error;
    // A label breaks lines at LF; the CR would show as a stray mark.
    errorLine_->setText(qs(error).remove(QLatin1Char('\r')));
    ok_->setEnabled(valid_);
    // The name's text colour follows the result, so an invalid name shows in a different colour as
    // well as in the error line.
    setColour(name_, QPalette::Text, valid_ ? kValidNameColour : kInvalidNameColour);
}

bool DlgBuffer::run() {
    return exec() == QDialog::Accepted;
}

void DlgBuffer::accept() {
    // Checked again so that an invalid name never reaches params_, whatever calls accept; in that
    // case the dialog stays open.
    checkName();
    if (!valid_)
        return;
    params_.set("name", trim(name_->text().left(kMaxNameLength).toStdString()));
    // The row is stored as the system index; when renaming, it is the row the constructor
    // selected, since the list is disabled.
    params_.set("id", format("%d", list_->currentIndex()));
    QDialog::accept();
}

void DlgBuffer::done(int result) {
    // Stores the placement before QDialog::done hides the window, because rememberPlacement saves
    // only while the dialog is visible.
    rememberPlacement();
    QDialog::done(result);
}

void DlgBuffer::closeEvent(QCloseEvent* e) {
    // A close from the window frame stores the placement here as well as in done.
    rememberPlacement();
    QDialog::closeEvent(e);
}

void DlgBuffer::rememberPlacement() {
    // A hidden dialog keeps the previously stored placement.
    if (isVisible())
        rememberedGeometry() = saveGeometry();
}

void DlgBuffer::forgetPlacement() {
    // Once cleared, the next constructor keeps its computed size and centring.
    rememberedGeometry().clear();
}

} // namespace qorva
