/*
 * Converts text between the stored UTF-8, CR LF form and the LF-only QStrings that edits hold.
 */
#include "ui/edit_text.h"

namespace qorva {

QString toEditText(std::string_view stored) {
    QString text = qtext(stored);
    // CR LF is replaced first. Doing the lone CR first would turn each CR LF into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

UString fromEditText(const QString& text) {
    QString stored = text;
    // Editors hand over a paragraph separator for some line breaks; a stored text has only
    // CR LF.
    stored.replace(QChar(0x2029), QChar(u'\n'));
    // Existing CR LF pairs collapse to LF first, so the next line does not produce CR CR LF.
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    stored.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return stored.toStdString();
}

UString fromLineText(const QString& text, int maxChars) {
    qsizetype end = 0;
    // A surrogate pair counts as one character. For example, "a😀b" with maxChars 2 keeps "a😀",
    // three UTF-16 units.
    for (int chars = 0; end < text.size() && chars < maxChars; ++chars) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                          text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end).toStdString();
}

QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace qorva
