/*
 * Builds the project panel: name and description edits, a two-column list of buffers with a check
 * box per row, six buttons and a status line with the last-modified time. fill rebuilds the list
 * and edits from the project while filling_ is set, so the signals this causes do not flow back.
 * User edits, ticks and selections go straight into the project and refresh the window title.
 * Selection and move changes reach the main window as notifications naming this panel as sender.
 * lastRow_ mirrors the selected row so the list can restore its selection.
 */
#include "ui/win_solution.h"

#include "core/file_time.h"
#include "core/text.h"
#include "project/dcs_solution.h"
#include "report/named_colours.h"
#include "ui/command_ids.h"
#include "ui/edit_text.h"
#include "ui/icr_app.h"
#include "ui/icr_window.h"
#include "ui/kit/kit_images.h"
#include "ui/panel_texts.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdlib>

namespace qorva {

namespace {

constexpr int kMinWidth = 340;
// Three buttons share a row of the panel: their images are smaller than the header's.
constexpr int kButtonImageSize = 16;
// The columns share the list's width in this ratio.
constexpr double kNameShare = 100.0;
constexpr double kDescShare = 200.0;

// The list's grid lines: a line along the right and the bottom of every cell.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The item is drawn first, then a light grey line along its bottom and right edges; save and
    // restore keep the pen change out of later painting.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        p->save();
        p->setPen(QColor(220, 220, 220));
        const QRect r = option.rect;
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->drawLine(r.topRight(), r.bottomRight());
        p->restore();
    }
};

// The wait cursor for the length of a scope.
class WaitCursor {
public:
    // beginWait here and endWait in the destructor pair up on every way out of the scope, early
    // returns included.
    explicit WaitCursor(ICRApp& app)
        : app_(app) {
        app_.beginWait();
    }
    ~WaitCursor() { app_.endWait(); }
    // Copying is deleted so one beginWait is never ended twice.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    ICRApp& app_;
};

} // namespace

WinSolution::WinSolution(ICRApp& app, QWidget* parent)
    : QWidget(parent)
    , app_(app) {
    setObjectName(QStringLiteral("WinSolution"));
    setAccessibleName(QStringLiteral("Project"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, namedColour("panel.back"));
    setPalette(pal);

    const PanelTexts texts(app_.translations(), "window.solution");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(3);

    // Makes a label for a control and gives the control the label text as its accessible name. The
    // hint is set only when there is one, and setBuddy lets the label's mnemonic move focus to the
    // control.
    auto label = [&](const char* name, const QString& text, const QString& hint, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setToolTip(hint);
        l->setBuddy(buddy);
        buddy->setAccessibleName(text);
        if (!hint.isEmpty())
            buddy->setToolTip(hint);
        return l;
    };

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    layout->addWidget(label("nameLabel", texts.text("name", "Project Name"),
                            texts.hint("name", "Project Name"), name_));
    layout->addWidget(name_);
    connect(name_, &QLineEdit::textEdited, this, &WinSolution::onNameEdited);

    desc_ = new QPlainTextEdit(this);
    desc_->setObjectName(QStringLiteral("desc"));
    desc_->setTabChangesFocus(true);
    // Four text lines tall plus 12 pixels.
    desc_->setFixedHeight(desc_->fontMetrics().lineSpacing() * 4 + 12);
    layout->addSpacing(4);
    layout->addWidget(label("descLabel", texts.text("desc", "Description"),
                            texts.hint("desc", "Project Description"), desc_));
    layout->addWidget(desc_);
    connect(desc_, &QPlainTextEdit::textChanged, this, &WinSolution::onDescChanged);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("buffers"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({texts.text("list.name", "Name"), texts.text("list.desc", "Desc")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With no horizontal scroll bar, sizeColumns has to keep both columns inside the visible
    // width.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionsMovable(false);
    list_->setItemDelegate(new GridDelegate(list_));
    if (const QFont* font = app_.font("list"))
        list_->setFont(*font);
    // The filter lets the panel size the columns again whenever the list itself is resized.
    list_->installEventFilter(this);
    layout->addSpacing(4);
    layout->addWidget(label("buffersLabel", texts.text("buffers", "Buffers"), QString(), list_));
    layout->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemChanged, this, &WinSolution::onItemChanged);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &WinSolution::onSelectionChanged);

    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    grid->addWidget(addButton(kCmdAddBuffer, "append", "BADD24", texts.text("append", "Add"),
                              texts.hint("append", "Add new buffer to the project"), "buttNorm"),
                    0, 0);
    grid->addWidget(
        addButton(kCmdDeleteBuffer, "delete", "BREMOVE24", texts.text("delete", "Remove"),
                  texts.hint("delete", "Remove selected buffer from the project"), "buttNorm"),
        0, 1);
    grid->addWidget(addButton(kCmdEditBuffer, "edit", "BEDIT24", texts.text("edit", "Edit"),
                              texts.hint("edit", "Rename selected buffer"), "buttNorm"),
                    0, 2);
    grid->addWidget(addButton(kMoveUp, "moveup", "BUP24", texts.text("moveup", "Move Up"),
                              texts.hint("moveup", "Move selected buffer up"), "buttNorm"),
                    1, 0);
    grid->addWidget(addButton(kMoveDown, "movedn", "BDOWN24", texts.text("movedn", "Move Down"),
                              texts.hint("movedn", "Move selected buffer down"), "buttNorm"),
                    1, 1);
    grid->addWidget(addButton(kCmdReport, "report", "BREPORT24", texts.text("report", "Report"),
                              texts.hint("report", "Build Report for selected buffers"),
                              "buttBold"),
                    1, 2);
    layout->addSpacing(4);
    layout->addLayout(grid);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setAccessibleName(QStringLiteral("Status"));
    if (const QFont* font = app_.font("small"))
        status_->setFont(*font);
    timeText_ = texts.text("time", "Modified");
    layout->addWidget(status_);

    // Only command buttons are set here; the move buttons are left enabled, and moveSelected lets
    // the project decide.
    updateCommandStates();
}

WinSolution::~WinSolution() = default;

QAbstractButton* WinSolution::addButton(int id, const char* name, const char* image,
                                        const QString& text, const QString& hint,
                                        const char* font) {
    auto* b = new QPushButton(text, this);
    b->setIcon(loadKitIcon(image));
    b->setIconSize(QSize(kButtonImageSize, kButtonImageSize));
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAccessibleName(text);
    if (const QFont* f = app_.font(font))
        b->setFont(*f);
    // Move buttons act on the project through moveSelected; every other button runs its command
    // through the application.
    if (id == kMoveUp || id == kMoveDown)
        connect(b, &QPushButton::clicked, this, [this, id] { moveSelected(id == kMoveUp); });
    else
        connect(b, &QPushButton::clicked, this, [this, id] { app_.runCommand(id); });
    buttons_[id] = b;
    return b;
}

QAbstractButton* WinSolution::button(int id) const {
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

void WinSolution::updateCommandStates() {
    for (const auto& [id, b] : buttons_) {
        if (id != kMoveUp && id != kMoveDown)
            b->setEnabled(app_.commandAvailable(id));
    }
}

int WinSolution::reportedWidth() const {
    // At least 340 pixels, or wider when the controls' minimum size hint needs more.
    return std::max(kMinWidth, minimumSizeHint().width());
}

void WinSolution::onNotify(Notify code, QObject* sender) {
    switch (code) {
    case Notify::ProjectCleared:
        clearList();
        break;
    case Notify::ProjectLoaded:
        fill();
        refreshStatus();
        // After loading, focus goes to the project name.
        name_->setFocus();
        break;
    case Notify::ContentChanged:
    case Notify::ListChanged:
        fill();
        break;
    case Notify::LayoutChanged:
    case Notify::ProjectSaved:
        // Changes raised by this panel itself are skipped; otherwise the status time, the size
        // hint and the column widths are brought up to date.
        if (sender != this) {
            refreshStatus();
            updateGeometry();
            sizeColumns();
        }
        break;
    default:
        break;
    }
}

void WinSolution::clearList() {
    // filling_ keeps the clearing from reaching onSelectionChanged, and lastRow_ -1 means there is
    // no row to restore.
    filling_ = true;
    list_->clear();
    lastRow_ = -1;
    filling_ = false;
}

void WinSolution::fill() {
    DCSSolution& project = app_.project();
    filling_ = true;
    ++fillCount_;
    list_->clear();
    for (const DCSProject& entry : project.entries()) {
        auto* item = new QTreeWidgetItem(
            {qtext(entry.props().get("name")), qtext(entry.props().get("buffer.name"))});
        // The columns share a narrow list, so a long name ends in "..."; its hint shows it all.
        item->setToolTip(0, item->text(0));
        item->setToolTip(1, item->text(1));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Only an "active" value of exactly 1 ticks the row; any other number, or text without
        // digits, leaves it clear.
        item->setCheckState(0, std::atol(entry.props().get("active").c_str()) == 1 ? Qt::Checked
                                                                                   : Qt::Unchecked);
        list_->addTopLevelItem(item);
    }
    lastRow_ = -1;
    // topLevelItem gives null when the project's selected index lies outside the list, for example
    // -1 with no selection, and lastRow_ then stays -1.
    if (QTreeWidgetItem* item = list_->topLevelItem(project.selected())) {
        list_->setCurrentItem(item);
        lastRow_ = project.selected();
    }
    // The edits are only put right when they differ: a reload while the user types keeps the
    // cursor and the blanks the stored (trimmed) text leaves out.
    if (name_->text().trimmed() != qtext(project.name()))
        name_->setText(qtext(project.name()));
    if (desc_->toPlainText().trimmed() != toEditText(project.desc()))
        desc_->setPlainText(toEditText(project.desc()));
    filling_ = false;
    sizeColumns();
}

bool WinSolution::moveSelected(bool up) {
    // When the project does not move the selection, nothing is refreshed and false is returned.
    if (!app_.project().moveSelected(up))
        return false;
    // The list is rebuilt so rows and selection follow the new order, and then the main window is
    // told the selection changed.
    fill();
    refreshTitle();
    notifyWindow(Notify::SelectionChanged);
    return true;
}

QString WinSolution::statusText() const {
    // time.last is read as a whole number. A value of 0, which is also what text without digits
    // parses to, gives an empty status.
    const std::int64_t last =
        std::strtoll(app_.project().props().get("time.last").c_str(), nullptr, 10);
    if (last == 0)
        return {};
    // The time is shown as hh:mm tt, after timeText_.
    const UString time = formatTime(timeParts(last), "hh:mm tt");
    return qtext(format("%s %s", timeText_.toStdString().c_str(), time.c_str()));
}

void WinSolution::refreshStatus() {
    status_->setText(statusText());
}

void WinSolution::onNameEdited(const QString& text) {
    if (filling_)
        return;
    // fromLineText limits the name to kMaxNameChars. When that changes the text's length, the edit
    // is set to the stored name so it shows what the project keeps.
    const UString stored = fromLineText(text, kMaxNameChars);
    if (qtext(stored).size() != text.size()) {
        const QSignalBlocker block(name_);
        name_->setText(qtext(stored));
    }
    app_.project().setName(stored);
    refreshTitle();
}

void WinSolution::onDescChanged() {
    if (filling_)
        return;
    // Every change to the description is stored at once and the title refreshed.
    app_.project().setDesc(fromEditText(desc_->toPlainText()));
    refreshTitle();
}

void WinSolution::onItemChanged(QTreeWidgetItem* item, int column) {
    // The check box lives only in column 0, so changes in other columns are ignored, as are the
    // changes fill causes.
    if (filling_ || column != 0)
        return;
    const int row = list_->indexOfTopLevelItem(item);
    // A row that is negative, or that the project has no entry for, is dropped.
    DCSProject* entry = row < 0 ? nullptr : app_.project().entryAt(row);
    if (entry == nullptr)
        return;
    const bool active = item->checkState(0) == Qt::Checked;
    // A check state that matches the entry is not written again and leaves the title alone.
    if (entry->isActive() == active)
        return;
    entry->setActive(active);
    refreshTitle();
}

void WinSolution::onSelectionChanged() {
    if (filling_)
        return;
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        // A click beside the rows leaves the list without a selection; a list with rows always
        // keeps one.
        if (QTreeWidgetItem* item = list_->topLevelItem(lastRow_)) {
            // lastRow_ is restored with filling_ set, so this handler ignores the selection
            // signals it raises itself.
            filling_ = true;
            list_->setCurrentItem(item);
            item->setSelected(true);
            filling_ = false;
        }
        return;
    }
    const int row = list_->indexOfTopLevelItem(selected.front());
    // Choosing the row that is already shown and already selected in the project does nothing.
    // Otherwise the project selects the row and the window is told, with the wait cursor shown for
    // the duration.
    if (row == lastRow_ && row == app_.project().selected())
        return;
    const WaitCursor wait(app_);
    lastRow_ = row;
    app_.project().select(row);
    notifyWindow(Notify::SelectionChanged);
}

bool WinSolution::eventFilter(QObject* watched, QEvent* e) {
    if (watched == list_ && e->type() == QEvent::Resize)
        sizeColumns();
    // The event is always passed on, so the list still handles its own resize.
    return QWidget::eventFilter(watched, e);
}

void WinSolution::sizeColumns() {
    const int client = list_->contentsRect().width();
    const int scroll = list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    // Room for a vertical scroll bar plus 3 pixels is always left out, whether or not the bar
    // shows. For example, a client width of 300 minus 17 minus 3 leaves 280, which the 100:200
    // shares split into 93 and 187.
    const double available = std::max(0, client - scroll - 3);
    const double total = kNameShare + kDescShare;
    list_->setColumnWidth(0, qRound(available * kNameShare / total));
    list_->setColumnWidth(1, qRound(available * kDescShare / total));
}

void WinSolution::notifyWindow(Notify code) {
    // Without a main window the notification is dropped. With one, this panel is named as sender,
    // which handlers such as onNotify use to skip changes this panel raised.
    if (ICRWindow* window = app_.mainWindow())
        window->notify(code, this);
}

void WinSolution::refreshTitle() {
    app_.setWindowTitle(false);
}

} // namespace qorva
