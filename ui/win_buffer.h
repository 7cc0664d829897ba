#pragma once

// The calculation panel: the inputs of the selected buffer (concentration, volume, pH,
// temperature) and the stock concentrations, each as an edit with a slider and its limits, and
// the recipe that follows from them. Every edit and every slider step goes through the buffer,
// recalculates and refreshes the panel at once.
//
// The panel never holds on to a buffer entry: entries move when buffers are added, removed or
// reordered, so it looks the project's selected entry up each time it needs it.

#include "ui/notifications.h"

#include <QColor>
#include <QScrollArea>
#include <QString>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace qorva {

class Buffer;
class DCSProject;
class ICRApp;
class Value;

class WinBuffer : public QScrollArea, public NotifyTarget {
    Q_OBJECT

public:
    // Rows, top to bottom.
    enum Row : int {
        kRowConcentration = 0,
        kRowVolume = 1,
        kRowPh = 2,
        kRowTemperature = 3,
        kRowStock1 = 4,
        kRowStock2 = 5,
    };
    static constexpr int kRowCount = 6;

    explicit WinBuffer(ICRApp& app, QWidget* parent = nullptr);
    ~WinBuffer() override;

    // Notification 1 lets go of the buffer; 2, 4 and 15 show the project's selected one.
    void onNotify(Notify code, QObject* sender) override;

    // Shows the project's selected entry, or clears and disables the panel when withEntry is
    // false or the project has no selection.
    void showSelected(bool withEntry = true);
    bool showsEntry() const { return shown_; }

    // A row's valid flag: cleared while its value is out of range (rows 0-3) or its stock volume
    // shows zero (rows 4-5).
    bool rowValid(int row) const;
    // Both stock volumes together need more than the final volume.
    bool tooDilute() const { return tooDilute_; }

    QLineEdit* edit(int row) const;
    QSlider* slider(int row) const;
    // The row's label; for the stock rows, the edit with the stock's name.
    QWidget* rowLabel(int row) const;
    QLabel* minimumLabel(int row) const;
    QLabel* maximumLabel(int row) const;
    // stock 0 or 1.
    QLabel* volumeLabel(int stock) const;
    QLineEdit* stockName(int stock) const;
    QLineEdit* strengthEdit() const { return strength_; }
    QLabel* recipeLine() const { return recipe_; }
    QLabel* titleLine() const { return title_; }
    QWidget* content() const { return content_; }

    static QString tooDiluteText();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct RowControls {
        QWidget* label = nullptr;
        QLineEdit* edit = nullptr;
        QSlider* slider = nullptr;
        QLabel* minimum = nullptr;
        QLabel* maximum = nullptr;
    };

    void build();
    QGroupBox* buildInputs();
    QGroupBox* buildRecipe();
    void buildRow(int row, QWidget* parent);

    DCSProject* entry() const;
    static Value& field(Buffer& buffer, int row);

    void showEntry(DCSProject* entry);
    void clearAll();
    void onTextEdited(int row, const QString& text);
    void onEditingFinished(int row);
    void onSliderAction(int row, int action);
    void commitRow(DCSProject& entry, int row, const QString& text);
    void refresh(Buffer& buffer);
    void applyColours();
    void setSliderFromField(int row, const Value& value);
    void updateScrollBar();

    ICRApp& app_;
    QWidget* content_ = nullptr;
    QLabel* title_ = nullptr;
    std::array<RowControls, kRowCount> rows_{};
    std::array<QLabel*, 2> volumes_{};
    std::array<bool, 2> volumeZero_{};
    QLineEdit* strength_ = nullptr;
    QLabel* recipe_ = nullptr;
    std::array<bool, kRowCount> valid_{};
    bool shown_ = false;
    bool tooDilute_ = false;
    // The row whose edit the user is typing in: the refresh leaves its text alone until editing
    // finishes.
    int typing_ = -1;
    QColor textColour_;
};

} // namespace qorva
