/*
 * Panel that shows and edits the buffer record of the project's selected entry: four input rows
 * with an edit, limits and a slider, two read-only stock rows, the ionic strength and a recipe
 * line. onNotify picks the entry, and showEntry fills every control from it without writing
 * anything back. Typed edits, finished temperature edits and slider actions all go through
 * commitRow, which stores the parsed value, moves the slider, refreshes the derived rows and
 * synchronises the entry. The valid_, volumeZero_ and tooDilute_ flags set there decide in
 * applyColours which texts turn red, and typing_ keeps refresh from rewriting the temperature edit
 * while the user types in it.
 */
#include "ui/win_buffer.h"

#include "chem/buffer.h"
#include "chem/decimal_text.h"
#include "core/text.h"
#include "project/dcs_project.h"
#include "ui/icr_app.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qorva {

namespace {

// Edits hand the parser at most this much text.
constexpr int kMaxText = 1023;
// The recipe line leaves out the water when the stocks fill the volume within this many ml.
constexpr double kWaterTolerance = 0.1;

// Used for invalid rows, and for the volumes and recipe when the recipe cannot be made.
const QColor& invalidColour() {
    static const QColor colour(196, 0, 0);
    return colour;
}

// Stock volumes are drawn in this green while they are valid.
const QColor& volumeColour() {
    static const QColor colour(0, 96, 24);
    return colour;
}

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The limits of a row as its minimum and maximum labels print them.
QString limitText(int row, double x) {
    // Concentration limits get three decimals, volume none, pH two, temperature and the stock rows
    // one; a volume limit of 2000.4 prints as 2000.
    char text[64];
    switch (row) {
    case WinBuffer::kRowConcentration:
        std::snprintf(text, sizeof text, "%0.3f", x);
        break;
    case WinBuffer::kRowVolume:
        std::snprintf(text, sizeof text, "%.0f", x);
        break;
    case WinBuffer::kRowPh:
        std::snprintf(text, sizeof text, "%0.2f", x);
        break;
    default:
        std::snprintf(text, sizeof text, "%0.1f", x);
        break;
    }
    return QString::fromLatin1(text);
}

// Programs fill controls without raising the notifications a user's change raises, and a text
// that is already there is not written again.
void setText(QLineEdit* edit, const QString& text) {
    // Equal text returns early so the cursor of a field being typed in is not moved back to the
    // start.
    if (edit->text() == text)
        return;
    const QSignalBlocker block(edit);
    edit->setText(text);
    // The cursor goes to the start so a value wider than the field shows its beginning.
    edit->setCursorPosition(0);
}

// A stock name is read-only, so nobody could scroll to the end of a name cut at the field's
// edge: the field is made wide enough for the whole name, up to a bound that keeps a name of a
// few hundred letters from pushing the sliders out of the panel; the hint shows it in full.
void setStockName(QLineEdit* edit, const QString& text) {
    setText(edit, text);
    edit->setToolTip(text);
    const QFontMetrics metrics(edit->font());
    // The bound is 40 average characters wide.
    const int bound = metrics.averageCharWidth() * 40;
    // The field keeps 2 pixels between its edge and the text on either side.
    const int need = metrics.horizontalAdvance(text) + edit->textMargins().left() +
                     edit->textMargins().right() + 2 * 2 + 2;
    // A name needing 500 pixels in a font with 7-pixel average characters gets 280 pixels, and the
    // hint carries the rest.
    edit->setMinimumWidth(std::min(need, bound));
}

void setText(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

// Disabled controls keep the toolkit's greyed colour.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = widget->palette();
    // When both active and inactive colours already match, the palette is not reassigned.
    if (pal.color(QPalette::Active, role) == colour &&
        pal.color(QPalette::Inactive, role) == colour)
        return;
    pal.setColor(QPalette::Active, role, colour);
    pal.setColor(QPalette::Inactive, role, colour);
    widget->setPalette(pal);
}

// position() is scaled to the 0 to 100 slider range and rounded; a position of 0.456 gives 46.
int sliderPosition(const Value& value) {
    return static_cast<int>(std::lround(value.position() * 100.0));
}

// Screen updates wait until the panel has changed everything.
class UpdatesSuspended {
public:
    // The previous state is kept so a region nested inside another suspended one restores false
    // rather than true.
    explicit UpdatesSuspended(QWidget* widget)
        : widget_(widget)
        , was_(widget->updatesEnabled()) {
        widget_->setUpdatesEnabled(false);
    }
    ~UpdatesSuspended() { widget_->setUpdatesEnabled(was_); }
    UpdatesSuspended(const UpdatesSuspended&) = delete;
    UpdatesSuspended& operator=(const UpdatesSuspended&) = delete;

private:
    QWidget* widget_;
    bool was_;
};

// One row's fixed description: label, field index into the buffer, and the limit texts the labels
// are created with.
struct RowSpec {
    const char* label;
    int field; // input index for rows 0-3, result index for the stock rows
    const char* initialMinimum;
    const char* initialMaximum;
};

// Indexed by row number, so the order must follow the row constants; the stock rows have no label
// because their name field takes its place.
constexpr RowSpec kRowSpecs[WinBuffer::kRowCount] = {
    {"Concentration (mol/l)", Buffer::kConcentration, "0.005", "2"},
    {"Volume (ml)", Buffer::kVolume, "100", "2000"},
    {"pH", Buffer::kPh, "1", "3"},
    {"Temperature of usage (C\u00b0)", Buffer::kTemperature, "0", "60"},
    {"", Buffer::kStock1Concentration, "", ""},
    {"", Buffer::kStock2Concentration, "", ""},
};

// Relies on the stock rows being the highest row numbers.
bool isStockRow(int row) {
    return row >= WinBuffer::kRowStock1;
}

} // namespace

// Both bars start off, and updateScrollBar turns the vertical one on when the content no longer
// fits. build must run before clearAll, which writes into the controls build creates.
WinBuffer::WinBuffer(ICRApp& app, QWidget* parent)
    : QScrollArea(parent)
    , app_(app) {
    setObjectName(QStringLiteral("WinBuffer"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(10);
    build();
    clearAll();
}

WinBuffer::~WinBuffer() = default;

QString WinBuffer::tooDiluteText() {
    return QStringLiteral(
        "Stock solutions are too dilute for this volume. Use more concentrated stocks.");
}

void WinBuffer::build() {
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("content"));
    // The normal text colour is kept so applyColours can restore it after red.
    textColour_ = content_->palette().color(QPalette::WindowText);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(8);

    title_ = new QLabel(content_);
    title_->setObjectName(QStringLiteral("title"));
    if (const QFont* font = app_.font("text.1b"))
        title_->setFont(*font);
    column->addWidget(title_);
    column->addWidget(buildInputs());
    column->addWidget(buildRecipe());
    column->addStretch(1);
    setWidget(content_);
}

// Creates one row's controls in rows_[row], and the caller places them in its grid. For stock rows
// the label slot holds a read-only QLineEdit, which stockName() and applyColours rely on.
void WinBuffer::buildRow(int row, QWidget* parent) {
    RowControls& r = rows_[static_cast<std::size_t>(row)];
    const RowSpec& spec = kRowSpecs[row];
    const QFont* calc = app_.font("calc");
    const QFont* text = app_.font("text");
    const QString name = QString::fromUtf8(spec.label);
    const QString suffix = isStockRow(row) ? QString::number(row - kRowStock1 + 1) : QString();

    if (isStockRow(row)) {
        // The stock's name stands where the other rows have their label.
        auto* stockName = new QLineEdit(parent);
        stockName->setReadOnly(true);
        stockName->setFrame(false);
        stockName->setObjectName(QStringLiteral("stock.name.%1").arg(suffix));
        stockName->setAccessibleName(QStringLiteral("Components %1").arg(suffix));
        if (text != nullptr)
            stockName->setFont(*text);
        r.label = stockName;
    } else {
        auto* label = new QLabel(name, parent);
        label->setObjectName(QStringLiteral("label.%1").arg(row));
        if (text != nullptr)
            label->setFont(*text);
        r.label = label;
    }

    r.edit = new QLineEdit(parent);
    r.edit->setObjectName(QStringLiteral("edit.%1").arg(row));
    // The edit refuses text longer than kMaxText, the same length commitRow cuts to before
    // parsing.
    r.edit->setMaxLength(kMaxText);
    r.edit->setMaximumWidth(96);
    r.edit->setMinimumWidth(72);
    r.edit->setAlignment(Qt::AlignRight);
    if (calc != nullptr)
        r.edit->setFont(*calc);
    // Stock edits are read-only and get no text handlers, so their text changes only through the
    // slider or refresh.
    if (isStockRow(row)) {
        r.edit->setReadOnly(true);
        r.edit->setAccessibleName(QStringLiteral("Stock concentration (mol/l) %1").arg(suffix));
    } else {
        // The cast holds because non-stock rows got a QLabel above.
        static_cast<QLabel*>(r.label)->setBuddy(r.edit);
        r.edit->setAccessibleName(name);
        connect(r.edit, &QLineEdit::textEdited, this,
                [this, row](const QString& t) { onTextEdited(row, t); });
        connect(r.edit, &QLineEdit::editingFinished, this, [this, row] { onEditingFinished(row); });
    }

    r.minimum = new QLabel(QString::fromUtf8(spec.initialMinimum), parent);
    r.maximum = new QLabel(QString::fromUtf8(spec.initialMaximum), parent);
    r.minimum->setObjectName(QStringLiteral("min.%1").arg(row));
    r.maximum->setObjectName(QStringLiteral("max.%1").arg(row));
    r.minimum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* limit : {r.minimum, r.maximum}) {
        limit->setMinimumWidth(40);
        if (calc != nullptr)
            limit->setFont(*calc);
    }

    r.slider = new QSlider(Qt::Horizontal, parent);
    r.slider->setObjectName(QStringLiteral("slider.%1").arg(row));
    // Positions 0 to 100 stand for the value's position scaled by 100, as in sliderPosition.
    r.slider->setRange(0, 100);
    // Every step, by line or by page, moves one position.
    r.slider->setSingleStep(1);
    r.slider->setPageStep(1);
    r.slider->setMinimumWidth(120);
    r.slider->setAccessibleName(isStockRow(row) ? r.edit->accessibleName() : name);
    // actionTriggered comes from user actions and not from setValue, so the panel's own slider
    // moves never reach onSliderAction.
    connect(r.slider, &QSlider::actionTriggered, this,
            [this, row](int action) { onSliderAction(row, action); });
}

QGroupBox* WinBuffer::buildInputs() {
    auto* group = new QGroupBox(QStringLiteral(" To Prepare "), content_);
    group->setObjectName(QStringLiteral("group.prepare"));
    const QFont* groupFont = app_.font("text.1b");
    if (groupFont != nullptr)
        group->setFont(*groupFont);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    // The grid row equals the row constant, so the four input rows are assumed to be numbered from
    // 0.
    for (int row = kRowConcentration; row <= kRowTemperature; ++row) {
        buildRow(row, group);
        const RowControls& r = rows_[static_cast<std::size_t>(row)];
        grid->addWidget(r.label, row, 0);
        grid->addWidget(r.edit, row, 1);
        grid->addWidget(r.minimum, row, 2);
        grid->addWidget(r.slider, row, 3);
        grid->addWidget(r.maximum, row, 4);
    }
    auto* label = new QLabel(QStringLiteral("Ionic strength"), group);
    label->setObjectName(QStringLiteral("label.strength"));
    strength_ = new QLineEdit(group);
    strength_->setObjectName(QStringLiteral("strength"));
    strength_->setReadOnly(true);
    strength_->setMaximumWidth(96);
    strength_->setAlignment(Qt::AlignRight);
    label->setBuddy(strength_);
    strength_->setAccessibleName(label->text());
    if (const QFont* text = app_.font("text"))
        label->setFont(*text);
    if (const QFont* calc = app_.font("calc"))
        strength_->setFont(*calc);
    // The strength line takes the grid row after the temperature row.
    grid->addWidget(label, kRowTemperature + 1, 0);
    grid->addWidget(strength_, kRowTemperature + 1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

QGroupBox* WinBuffer::buildRecipe() {
    auto* group = new QGroupBox(QStringLiteral(" Use the Recipe "), content_);
    group->setObjectName(QStringLiteral("group.recipe"));
    if (const QFont* groupFont = app_.font("text.1b"))
        group->setFont(*groupFont);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    const QFont* bold = app_.font("calcb");
    // Headings go on grid row 0; the stock concentration heading spans the edit, both limits and
    // the slider.
    auto heading = [&](const char* text, int column, int span, Qt::Alignment align) {
        auto* label = new QLabel(QString::fromUtf8(text), group);
        if (bold != nullptr)
            label->setFont(*bold);
        grid->addWidget(label, 0, column, 1, span, align);
    };
    heading("Components", 0, 1, Qt::AlignLeft);
    heading("Stock concentration (mol/l)", 1, 4, Qt::AlignHCenter);
    heading("Vol (ml)", 5, 1, Qt::AlignRight);
    for (int row = kRowStock1; row <= kRowStock2; ++row) {
        buildRow(row, group);
        const RowControls& r = rows_[static_cast<std::size_t>(row)];
        // Stock rows take grid rows 1 and 2, below the headings, with their volume label in column
        // 5.
        const int line = row - kRowStock1 + 1;
        grid->addWidget(r.label, line, 0);
        grid->addWidget(r.edit, line, 1);
        grid->addWidget(r.minimum, line, 2);
        grid->addWidget(r.slider, line, 3);
        grid->addWidget(r.maximum, line, 4);
        QLabel*& volume = volumes_[static_cast<std::size_t>(line - 1)];
        volume = new QLabel(group);
        volume->setObjectName(QStringLiteral("volume.%1").arg(line));
        volume->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        volume->setMinimumWidth(72);
        volume->setAccessibleName(QStringLiteral("Vol (ml) %1").arg(line));
        if (bold != nullptr)
            volume->setFont(*bold);
        grid->addWidget(volume, line, 5);
    }
    recipe_ = new QLabel(group);
    recipe_->setObjectName(QStringLiteral("recipe"));
    recipe_->setWordWrap(true);
    recipe_->setAccessibleName(QStringLiteral("Recipe"));
    if (const QFont* calc = app_.font("calc"))
        recipe_->setFont(*calc);
    // The recipe spans all six columns on grid row 3, below the two stock rows.
    grid->addWidget(recipe_, 3, 0, 1, 6);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

bool WinBuffer::rowValid(int row) const {
    // A row outside the range reports invalid instead of reading past valid_.
    return row >= 0 && row < kRowCount && valid_[static_cast<std::size_t>(row)];
}

QLineEdit* WinBuffer::edit(int row) const {
    // at() throws std::out_of_range for a bad row, as do the other accessors.
    return rows_.at(static_cast<std::size_t>(row)).edit;
}
QSlider* WinBuffer::slider(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).slider;
}
QWidget* WinBuffer::rowLabel(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).label;
}
QLabel* WinBuffer::minimumLabel(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).minimum;
}
QLabel* WinBuffer::maximumLabel(int row) const {
    return rows_.at(static_cast<std::size_t>(row)).maximum;
}
QLabel* WinBuffer::volumeLabel(int stock) const {
    return volumes_.at(static_cast<std::size_t>(stock));
}
QLineEdit* WinBuffer::stockName(int stock) const {
    // Works because buildRow stores a QLineEdit as the label of each stock row.
    return static_cast<QLineEdit*>(rowLabel(kRowStock1 + stock));
}

DCSProject* WinBuffer::entry() const {
    // Null while the panel is cleared, so handlers fired then do nothing; otherwise the same
    // entryAt(-1) lookup showSelected uses.
    return shown_ ? app_.project().entryAt(-1) : nullptr;
}

Value& WinBuffer::field(Buffer& buffer, int row) {
    const int index = kRowSpecs[row].field;
    return isStockRow(row) ? buffer.result(index) : buffer.input(index);
}

void WinBuffer::onNotify(Notify code, QObject* /*sender*/) {
    // ProjectCleared empties the panel; a load, content or selection change shows the selected
    // entry, or clears when there is none.
    switch (code) {
    case Notify::ProjectCleared:
        showSelected(false);
        break;
    case Notify::ProjectLoaded:
    case Notify::ContentChanged:
    case Notify::SelectionChanged:
        showSelected(true);
        break;
    default:
        break;
    }
}

void WinBuffer::showSelected(bool withEntry) {
    DCSProject* selected = withEntry ? app_.project().entryAt(-1) : nullptr;
    if (selected != nullptr)
        showEntry(selected);
    else
        clearAll();
}

void WinBuffer::clearAll() {
    // Empties every control and disables the content so no edit or slider can be used; shown_
    // false makes entry() return null.
    const UpdatesSuspended suspended(this);
    shown_ = false;
    typing_ = -1;
    for (RowControls& r : rows_) {
        setText(r.edit, {});
        setText(r.minimum, {});
        setText(r.maximum, {});
    }
    for (int stock = 0; stock < 2; ++stock) {
        setStockName(stockName(stock), {});
        setText(volumes_[static_cast<std::size_t>(stock)], {});
    }
    setText(strength_, {});
    setText(recipe_, {});
    setText(title_, {});
    // All rows count as valid so applyColours below resets every colour to normal.
    valid_.fill(true);
    volumeZero_.fill(false);
    tooDilute_ = false;
    applyColours();
    content_->setEnabled(false);
}

void WinBuffer::showEntry(DCSProject* shown) {
    const UpdatesSuspended suspended(this);
    content_->setEnabled(true);
    shown_ = true;
    typing_ = -1;
    // typing_ is dropped so refresh writes the temperature edit.
    valid_.fill(true);
    // Showing changes nothing in the buffer: the edits are filled without running their change
    // handlers and the sliders are set directly, so no shown text is committed back (a pH of
    // 7.125 would become 7.13 and a reopened project would read as changed). The buffer is not
    // recalculated either: every change recalculates it, and a stored figure stays as stored.
    Buffer& buffer = shown->record();
    for (int row = kRowConcentration; row <= kRowTemperature; ++row) {
        const Value& value = field(buffer, row);
        const RowControls& r = rows_[static_cast<std::size_t>(row)];
        setText(r.edit, qs(value.formatted()));
        setText(r.minimum, limitText(row, value.minimum()));
        setText(r.maximum, limitText(row, value.maximum()));
    }
    // Sliders are set for all six rows; refresh sets the two stock sliders again.
    for (int row = 0; row < kRowCount; ++row)
        setSliderFromField(row, field(buffer, row));
    // refresh fills the stock rows, volumes, recipe, strength and colours from the stored figures.
    refresh(buffer);
    setStockName(stockName(0), qs(buffer.result(Buffer::kStock1Name).formatted()));
    setStockName(stockName(1), qs(buffer.result(Buffer::kStock2Name).formatted()));
    setText(title_, qs(buffer.record().get("desc")));
    // The new texts can change the content's height.
    updateScrollBar();
}

void WinBuffer::setSliderFromField(int row, const Value& value) {
    QSlider* s = slider(row);
    // Blocked so setting the value emits no slider signals.
    const QSignalBlocker block(s);
    s->setValue(sliderPosition(value));
}

void WinBuffer::onTextEdited(int row, const QString& text) {
    DCSProject* shown = entry();
    if (shown == nullptr)
        return;
    // Marks the row as typed in, which keeps refresh from rewriting the temperature edit and lets
    // onEditingFinished act on this row.
    typing_ = row;
    commitRow(*shown, row, text);
}

void WinBuffer::onEditingFinished(int row) {
    // editingFinished also fires when focus leaves an edit nobody typed in; only a row typed in
    // since is handled.
    if (typing_ != row)
        return;
    typing_ = -1;
    // Only the temperature edit is rewritten by the refresh; it waited for the user to finish.
    if (row != kRowTemperature)
        return;
    DCSProject* shown = entry();
    if (shown == nullptr)
        return;
    // If the stored temperature formats differently from what was typed, the formatted text
    // replaces it and is committed again, the rewrite refresh skipped while typing_ pointed at
    // this row.
    const QString text = qs(field(shown->record(), row).formatted());
    QLineEdit* e = edit(row);
    if (e->text() == text)
        return;
    setText(e, text);
    commitRow(*shown, row, text);
}

void WinBuffer::onSliderAction(int row, int action) {
    if (action == QAbstractSlider::SliderNoAction)
        return;
    DCSProject* shown = entry();
    if (shown == nullptr)
        return;
    // The slider has already moved to where the action takes it (one position per line or page
    // step, 0 or 100 for the ends, the thumb's position while dragging).
    const int position = slider(row)->sliderPosition();
    Value& value = field(shown->record(), row);
    // A position of 25 gives the value position 0.25; its formatted text is then committed like
    // typed text, so the stored number is the parsed text rather than the raw position.
    value.setPosition(position / 100.0);
    // A slider move ends any typing in that row so refresh may rewrite it again.
    if (typing_ == row)
        typing_ = -1;
    const QString text = qs(value.formatted());
    QLineEdit* e = edit(row);
    if (e->text() == text)
        return;
    setText(e, text);
    commitRow(*shown, row, text);
}

void WinBuffer::commitRow(DCSProject& shown, int row, const QString& text) {
    // Text is cut to kMaxText before parsing; strtod reads the leading number and gives 0 when
    // there is none, so "abc" commits 0.
    const QByteArray bytes = text.left(kMaxText).toUtf8();
    const double x = std::strtod(bytes.constData(), nullptr);
    Buffer& buffer = shown.record();
    const int index = kRowSpecs[row].field;
    if (isStockRow(row)) {
        buffer.setResult(index, x, true);
    } else {
        // Validity is judged on the parsed number, and the value is stored even when it is out of
        // range; applyColours then shows the row red.
        valid_[static_cast<std::size_t>(row)] = buffer.input(index).inRange(x);
        buffer.setInput(index, x, true);
    }
    setSliderFromField(row, field(buffer, row));
    // The buffer changes first, then the panel refreshes from it, and only then is the entry
    // synchronised.
    refresh(buffer);
    shown.synchronise();
    app_.setWindowTitle(false);
}

void WinBuffer::refresh(Buffer& buffer) {
    const Value& volume1 = buffer.result(Buffer::kStock1Volume);
    const Value& volume2 = buffer.result(Buffer::kStock2Volume);
    // A stock volume that shows as zero marks its stock row invalid.
    volumeZero_ = {volume1.showsZero(), volume2.showsZero()};
    valid_[kRowStock1] = !volumeZero_[0];
    valid_[kRowStock2] = !volumeZero_[1];
    // The recipe counts as valid only with a non-blank system name and every row valid, the stock
    // rows included.
    bool valid = !trim(buffer.systemName()).empty();
    for (const bool flag : valid_)
        valid = valid && flag;

    tooDilute_ = false;
    const QString shown1 = qs(volume1.formatted());
    const QString shown2 = qs(volume2.formatted());
    if (valid) {
        setText(volumes_[0], shown1);
        setText(volumes_[1], shown2);
        const double volume = buffer.input(Buffer::kVolume).value();
        const double stocks = volume1.value() + volume2.value();
        QString line;
        // With a 100 ml volume, stocks of 100.15 ml exceed it by 0.15 and are too dilute; 99.95 ml
        // is within 0.1, so only the pH sentence shows; 60 ml adds the water sentence with the
        // water result trimmed to three decimals.
        if (stocks - volume >= kWaterTolerance) {
            // Weak stocks (a titrant row whose stocks are barely stronger than the buffer) can
            // need more than the whole volume: no water sentence can make that recipe.
            tooDilute_ = true;
            line = tooDiluteText();
        } else {
            if (std::abs(volume - stocks) >= kWaterTolerance) {
                const UString water = trimmedDecimalText(buffer.result(Buffer::kWater).value(), 3);
                line = QStringLiteral("Add water up to %1 ml. ").arg(qs(water));
            }
            line += QStringLiteral("Check pH and correct it if necessary.");
        }
        setText(recipe_, line);
    } else {
        // When both stock volumes are nonzero they are blanked; otherwise both are shown so the
        // zero one can be seen in red.
        const bool bothShown = valid_[kRowStock1] && valid_[kRowStock2];
        setText(volumes_[0], bothShown ? QString() : shown1);
        setText(volumes_[1], bothShown ? QString() : shown2);
        setText(recipe_, QStringLiteral("Incorrect Data"));
    }

    for (int row = kRowStock1; row <= kRowStock2; ++row) {
        const Value& value = field(buffer, row);
        const RowControls& r = rows_[static_cast<std::size_t>(row)];
        setText(r.minimum, limitText(row, value.minimum()));
        setText(r.maximum, limitText(row, value.maximum()));
        setText(r.edit, qs(value.formatted()));
    }
    // The temperature edit is left alone while the user types in it, and onEditingFinished
    // rewrites it afterwards.
    if (typing_ != kRowTemperature)
        setText(edit(kRowTemperature), qs(buffer.input(Buffer::kTemperature).formatted()));
    char strength[64];
    // Strength shows four decimals; 0.123456 prints as 0.1235.
    std::snprintf(strength, sizeof strength, "%0.4f", buffer.result(Buffer::kStrength).value());
    setText(strength_, QString::fromLatin1(strength));
    // The stock sliders follow the recalculated stock concentrations.
    setSliderFromField(kRowStock1, field(buffer, kRowStock1));
    setSliderFromField(kRowStock2, field(buffer, kRowStock2));
    applyColours();
}

void WinBuffer::applyColours() {
    // tooDilute_ alone turns the recipe red even when every row is valid.
    bool anyInvalid = tooDilute_;
    for (int row = 0; row < kRowCount; ++row) {
        const bool flag = valid_[static_cast<std::size_t>(row)];
        anyInvalid = anyInvalid || !flag;
        // Input rows turn red only when invalid, stock rows also when the stocks are too dilute.
        // The stock name is a line edit, so its Text role is coloured rather than WindowText.
        const bool red = !flag || (isStockRow(row) && tooDilute_);
        const QColor& colour = red ? invalidColour() : textColour_;
        const RowControls& r = rows_[static_cast<std::size_t>(row)];
        setColour(r.label, isStockRow(row) ? QPalette::Text : QPalette::WindowText, colour);
        setColour(r.minimum, QPalette::WindowText, colour);
        setColour(r.maximum, QPalette::WindowText, colour);
    }
    for (std::size_t stock = 0; stock < 2; ++stock) {
        // A zero volume or too dilute stocks show the volume red, otherwise green.
        const bool red = volumeZero_[stock] || tooDilute_;
        setColour(volumes_[stock], QPalette::WindowText, red ? invalidColour() : volumeColour());
    }
    setColour(recipe_, QPalette::WindowText, anyInvalid ? invalidColour() : textColour_);
}

void WinBuffer::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    // A resize can change whether the content fits.
    updateScrollBar();
}

void WinBuffer::updateScrollBar() {
    // The bar shows only when the content is really taller than the panel.
    const int contentHeight = content_->minimumSizeHint().height();
    const Qt::ScrollBarPolicy policy =
        height() < contentHeight - 4 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
}

} // namespace qorva
