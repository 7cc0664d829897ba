/*
 * Builds the info panel from two alike sections, each a titled group with a report check box above
 * a text edit, and binds them to the properties of the project's selected buffer. showSelected
 * copies the "comment" and "notes" texts and their ".active" flags into the controls while
 * filling_ is set. Edits and clicks go the other way through store, which writes one property,
 * synchronises the buffer and refreshes the window title. Each notification that can change or
 * move the selection fills the panel again.
 */
#include "ui/win_info.h"

#include "project/dcs_solution.h"
#include "report/named_colours.h"
#include "ui/edit_text.h"
#include "ui/icr_app.h"
#include "ui/panel_texts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <cstdlib>

namespace qorva {

namespace {

struct Section {
    QGroupBox* group;
    QCheckBox* box;
    QPlainTextEdit* edit;
};

// A group titled " title " holding its check box " text" above the edit that fills the rest.
Section makeSection(QWidget* parent, const char* name, const QString& title,
                    const QString& boxText) {
    // Each widget is parented to the group, and the group to the panel, so Qt deletes them
    // together.
    Section s{};
    s.group = new QGroupBox(QStringLiteral(" %1 ").arg(title), parent);
    s.group->setObjectName(QString::fromLatin1(name) + QStringLiteral("Group"));
    s.box = new QCheckBox(QStringLiteral(" %1").arg(boxText), s.group);
    s.box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Add"));
    s.box->setAccessibleName(boxText);
    s.edit = new QPlainTextEdit(s.group);
    s.edit->setObjectName(QString::fromLatin1(name));
    s.edit->setAccessibleName(title);
    s.edit->setTabChangesFocus(true);
    auto* layout = new QVBoxLayout(s.group);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(s.box);
    layout->addWidget(s.edit, 1);
    return s;
}

} // namespace

WinInfo::WinInfo(ICRApp& app, QWidget* parent)
    : QWidget(parent)
    , app_(app) {
    setObjectName(QStringLiteral("WinInfo"));
    setAccessibleName(QStringLiteral("Info"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, namedColour("panel.back"));
    setPalette(pal);

    const PanelTexts texts(app_.translations(), "window.info");
    const Section desc =
        makeSection(this, "comment", texts.text("comments", "DESCRIPTION"),
                    texts.text("comments.add", "Add this Description to the Report"));
    const Section notes = makeSection(this, "notes", texts.text("notes", "NOTES"),
                                      texts.text("notes.add", "Add Notes to the Report"));
    descGroup_ = desc.group;
    descAdd_ = desc.box;
    desc_ = desc.edit;
    notesGroup_ = notes.group;
    notesAdd_ = notes.box;
    notes_ = notes.edit;
    if (const QFont* font = app_.font("group")) {
        descGroup_->setFont(*font);
        notesGroup_->setFont(*font);
    }

    // The groups span the panel less 2 pixels on each side and share its height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(descGroup_, 1);
    layout->addWidget(notesGroup_, 1);

    // Each change stores the edit's text converted by fromEditText, which is the form showSelected
    // compares against through toEditText.
    connect(desc_, &QPlainTextEdit::textChanged, this,
            [this] { store("comment", fromEditText(desc_->toPlainText())); });
    connect(notes_, &QPlainTextEdit::textChanged, this,
            [this] { store("notes", fromEditText(notes_->toPlainText())); });
    // clicked, unlike toggled, fires only on user action, so setChecked in showSelected writes
    // nothing back; the flag is stored as "1" or "0".
    connect(descAdd_, &QCheckBox::clicked, this,
            [this](bool on) { store("comment.active", on ? "1" : "0"); });
    connect(notesAdd_, &QCheckBox::clicked, this,
            [this](bool on) { store("notes.active", on ? "1" : "0"); });
    // The panel starts out showing the current selection, or disabled if there is none.
    showSelected();
}

WinInfo::~WinInfo() = default;

void WinInfo::onNotify(Notify code, QObject* /*sender*/) {
    switch (code) {
    case Notify::ProjectCleared:
    case Notify::ProjectLoaded:
    case Notify::ContentChanged:
    case Notify::SelectionChanged:
        showSelected();
        break;
    default:
        break;
    }
}

void WinInfo::showSelected() {
    const DCSProject* entry = app_.project().entryAt(-1);
    // filling_ stays set to the end, so the textChanged fired by setPlainText below is dropped in
    // store instead of being written back.
    filling_ = true;
    const UString comment = entry != nullptr ? entry->props().get("comment") : UString();
    const UString notes = entry != nullptr ? entry->props().get("notes") : UString();
    // Only a text that differs is put in again, so the cursor stays where the user types.
    if (desc_->toPlainText() != toEditText(comment))
        desc_->setPlainText(toEditText(comment));
    if (notes_->toPlainText() != toEditText(notes))
        notes_->setPlainText(toEditText(notes));
    // A flag counts as ticked only when its text parses to a number above zero, so "1" ticks,
    // while "0" or text that does not start with digits leaves the box clear.
    const auto ticked = [entry](const char* key) {
        return entry != nullptr && std::atol(entry->props().get(key).c_str()) > 0;
    };
    descAdd_->setChecked(ticked("comment.active"));
    notesAdd_->setChecked(ticked("notes.active"));
    // Without a selected buffer the whole panel is disabled.
    setEnabled(entry != nullptr);
    filling_ = false;
}

void WinInfo::store(std::string_view key, std::string_view value) {
    if (filling_)
        return;
    DCSProject* entry = app_.project().entryAt(-1);
    if (entry == nullptr)
        return;
    // An unchanged value is not written, so refills and repeated clicks neither synchronise the
    // buffer nor refresh the title.
    if (entry->props().get(key) == value)
        return;
    entry->props().set(key, value);
    entry->synchronise();
    app_.setWindowTitle(false);
}

} // namespace qorva
