#pragma once

// The controls panel of the reports window: Close, Print, Save, the two fit modes, the page
// buttons with the page label between them, Properties, and the layout, colour and printer
// lists. The panel only shows; the window (DlgReports) decides what the controls do and re-
// ports their state here.

#include "core/dprops.h"
#include "ui/kit/ic_panel.h"

#include <QStringList>

class QComboBox;
class QLabel;

namespace qorva {

class ICButton;
class TGDIMap;

class DlgReportsControls : public ICPanel {
    Q_OBJECT
public:
    static constexpr int kPanelId = 2001;
    enum Id {
        kClose = 1,
        kPrint,
        kSave,
        kFitWindow,
        kFitWidth,
        kPrev,
        kNext,
        kProps,
    };

    // texts: a copy of the translation section "dialog.reports".
    DlgReportsControls(const DProps& texts, const TGDIMap& fonts, QWidget* parent = nullptr);

    ICButton* button(Id id) const;
    QComboBox* layouts() const { return layouts_; }
    QComboBox* colours() const { return colours_; }
    QComboBox* printers() const { return printers_; }
    QLabel* pageLabel() const { return page_; }

    // "Page", a line break, "n of m".
    static QString pageText(const DProps& texts, int page, int count);
    void setPage(int page, int count);
    // The background and the colour of the texts on it (white on a dark background).
    void setColours(QColor background);

signals:
    // A confirmed choice in one of the lists.
    void layoutChosen(int index);
    void coloursChosen(int index);
    void printerChosen(int index);

private:
    QComboBox* addList(const char* name, const QString& caption, const QString& hint,
                       QLabel*& label);

    DProps texts_;
    QComboBox* layouts_ = nullptr;
    QComboBox* colours_ = nullptr;
    QComboBox* printers_ = nullptr;
    QLabel* page_ = nullptr;
    QLabel* labels_[3] = {nullptr, nullptr, nullptr};
};

} // namespace qorva
