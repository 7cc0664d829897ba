#pragma once

// The page view of the reports window: the current page scaled to the window ("Fit to Window",
// centred) or to its width ("Fit by Width", with a vertical scroll bar when the page is taller
// than the window), on the window's background.
//
// Pages come from their page files (report/page_file.h). Reading and scaling an A4 page takes
// longer than a frame, so the pages next to the one shown are read and scaled ahead on worker
// threads: turning to one of them only draws an image that is ready.

#include "core/ustring.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QTimer>
#include <future>
#include <map>
#include <vector>

namespace qorva {

class DlgReportsView : public QAbstractScrollArea {
public:
    enum class Fit { Window = 1, Width = 2 };
    // The room left around the page, in pixels.
    static constexpr int kMargin = 12;

    explicit DlgReportsView(QWidget* parent = nullptr);
    ~DlgReportsView() override;

    // The pages shown from now on (their files) and the size of the page bitmaps. No files: the
    // view shows only its background.
    void setPages(std::vector<UString> files, QSize pageSize);
    int pageCount() const { return static_cast<int>(files_.size()); }
    // Shows page index (clamped to the pages there are).
    void showPage(int index);
    int page() const { return page_; }

    void setFit(Fit fit);
    Fit fit() const { return fit_; }
    // The page's scale and where it is drawn in the viewport (scroll offsets not applied).
    double zoom() const { return zoom_; }
    QRect pageRect() const { return rect_; }
    // The scaled page drawn now; null without pages.
    const QImage& shownImage() const { return shown_; }

    void setBackground(QColor colour);
    // Reading ahead can be switched off (the benchmark measures a turn without it).
    void setReadAhead(bool on) { readAhead_ = on; }
    // Waits for the pages being read ahead.
    void settle();
    // Whether page index is ready without reading its file.
    bool ready(int index) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void layoutPage();
    void rescale();
    void readAround(int index);
    QImage take(int index);

    std::vector<UString> files_;
    QSize pageSize_;
    int page_ = 0;
    Fit fit_ = Fit::Window;
    double zoom_ = 1.0;
    QRect rect_;
    QImage shown_;
    QColor background_ = QColor(240, 240, 240);
    bool readAhead_ = true;
    // Pages read ahead at the size of rect_, by index.
    std::map<int, std::shared_future<QImage>> ahead_;
    QSize aheadSize_;
    // A resize draws the page stretched at once and sharp once the resizing pauses.
    QTimer rescaleTimer_;
};

} // namespace qorva
