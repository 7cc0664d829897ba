/*
 * Implements the prompts interface with Qt's message boxes and file dialogs. Helpers map the
 * interface's button and icon enums onto QMessageBox values, convert UTF-8 text to QString and
 * turn an empty dialog result into no value. The message box maps the button pressed back onto an
 * Answer. The save dialog is built by hand so it can preselect a name, add a default suffix and
 * report the chosen filter.
 */
#include "ui/uprompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <algorithm>

namespace qorva {

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::StandardButtons standardButtons(UPrompts::Buttons buttons) {
    switch (buttons) {
    case UPrompts::Buttons::Ok:
        return QMessageBox::Ok;
    case UPrompts::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case UPrompts::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case UPrompts::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enumeration, which falls back to a single Ok button.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(UPrompts::Icon icon) {
    switch (icon) {
    case UPrompts::Icon::None:
        return QMessageBox::NoIcon;
    case UPrompts::Icon::Information:
        return QMessageBox::Information;
    case UPrompts::Icon::Warning:
        return QMessageBox::Warning;
    case UPrompts::Icon::Stop:
        return QMessageBox::Critical;
    case UPrompts::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// An empty path is how both file dialogs report cancellation; toStdString yields UTF-8.
std::optional<UString> chosen(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

} // namespace

UPrompts::Answer QtPrompts::messageBox(QWidget* owner, std::string_view text,
                                       std::string_view caption, Buttons buttons, Icon icon) {
    QMessageBox box(boxIcon(icon), qs(caption), qs(text), standardButtons(buttons), owner);
    // Any result other than Ok, Yes or No, Cancel included, falls to default: a Yes/No box, which
    // has no Cancel, answers No, any other box Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

std::optional<UString> QtPrompts::openFileName(QWidget* owner, const FileRequest& request) {
    return chosen(QFileDialog::getOpenFileName(owner, qs(request.title), qs(request.folder),
                                               qs(request.filter)));
}

std::optional<UString> QtPrompts::saveFileName(QWidget* owner, const FileRequest& request) {
    QFileDialog dialog(owner, qs(request.title), qs(request.folder), qs(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.fileName.empty())
        dialog.selectFile(qs(request.fileName));
    if (!request.defaultSuffix.empty())
        dialog.setDefaultSuffix(qs(request.defaultSuffix));
    // An accepted dialog with no selected file still counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // indexOf gives -1 when the selected filter is not among the name filters, and max turns that
    // into 0, the first filter.
    if (request.chosenFilter != nullptr)
        *request.chosenFilter = std::max(
            0, static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
    return chosen(dialog.selectedFiles().front());
}

} // namespace qorva
