/*
 * Shows one report page at a time as an image scaled to fit either the window or its width, with
 * scroll bars when the page is larger than the viewport. layoutPage derives the page rectangle
 * rect_ and the scroll ranges from the viewport and the page size. showPage gets the scaled image
 * through take and then calls readAround, which keeps the shown page and its neighbours in ahead_
 * and scales the neighbours on background threads. Cached images are used only while they match
 * the current rect_ size. A resize lays the page out at once, but the rescale waits for a 60 ms
 * pause, and the old image is painted stretched until then.
 */
#include "ui/dlg_reports_view.h"

#include "report/page_file.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace qorva {

namespace {

// A page that cannot be read, or an empty size, gives a null image. The aspect ratio is ignored
// because rect_ already has the page's proportions up to rounding.
QImage loadScaled(const UString& file, QSize size) {
    const QImage page = readPageFile(file);
    if (page.isNull() || size.isEmpty())
        return {};
    return page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

DlgReportsView::DlgReportsView(QWidget* parent)
    : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("DlgReportsView"));
    setAccessibleName(QStringLiteral("Page"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Single shot: each resize restarts the timer, so only the size left after 60 ms without
    // further resizes is rescaled.
    rescaleTimer_.setSingleShot(true);
    rescaleTimer_.setInterval(60);
    connect(&rescaleTimer_, &QTimer::timeout, this, [this] { rescale(); });
}

DlgReportsView::~DlgReportsView() {
    // Waits for every pending background read before the files and cache are destroyed.
    settle();
}

void DlgReportsView::setBackground(QColor colour) {
    background_ = colour;
    viewport()->update();
}

// Blocks until every cached read, background or deferred, has finished.
void DlgReportsView::settle() {
    for (auto& [index, future] : ahead_)
        future.wait();
}

bool DlgReportsView::ready(int index) const {
    const auto it = ahead_.find(index);
    return it != ahead_.end() &&
           it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void DlgReportsView::setPages(std::vector<UString> files, QSize pageSize) {
    // Pending reads are for the old files, so they are awaited and the cache is emptied before the
    // new list replaces them.
    settle();
    ahead_.clear();
    files_ = std::move(files);
    pageSize_ = pageSize;
    page_ = 0;
    shown_ = QImage();
    rect_ = QRect();
    layoutPage();
    // shown_ is now null, so its size differs from any valid rect_, and rescale loads page 0.
    rescale();
}

void DlgReportsView::showPage(int index) {
    if (files_.empty()) {
        page_ = 0;
        viewport()->update();
        return;
    }
    // With 5 pages, index -1 shows page 0 and index 9 shows page 4.
    page_ = std::clamp(index, 0, pageCount() - 1);
    shown_ = take(page_);
    readAround(page_);
    viewport()->update();
}

void DlgReportsView::setFit(Fit fit) {
    fit_ = fit;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    layoutPage();
    rescale();
}

QImage DlgReportsView::take(int index) {
    if (index < 0 || index >= pageCount() || rect_.isEmpty())
        return {};
    // A cached image is used only if it was scaled for the current size; get() waits for a
    // background read that is still running.
    if (aheadSize_ == rect_.size()) {
        const auto it = ahead_.find(index);
        if (it != ahead_.end())
            return it->second.get();
    }
    return loadScaled(files_[static_cast<std::size_t>(index)], rect_.size());
}

void DlgReportsView::readAround(int index) {
    // After a size change every cached image has the wrong size, so all are awaited and dropped.
    if (aheadSize_ != rect_.size()) {
        settle();
        ahead_.clear();
        aheadSize_ = rect_.size();
    }
    // Only the neighbours are kept: a long report must not pile up scaled pages.
    for (auto it = ahead_.begin(); it != ahead_.end();) {
        // Showing page 5 keeps pages 4, 5 and 6; pages 3 and 7 are awaited and then erased.
        if (std::abs(it->first - index) > 1) {
            it->second.wait();
            it = ahead_.erase(it);
        } else {
            ++it;
        }
    }
    // The shown image is stored as a deferred result, so going back to this page returns it
    // without reading the file again.
    ahead_[index] = std::async(std::launch::deferred, [image = shown_] { return image; }).share();
    if (!readAhead_ || rect_.isEmpty())
        return;
    // The next and previous pages are read ahead only when readAhead_ is set, and only those not
    // already cached.
    for (const int next : {index + 1, index - 1}) {
        if (next < 0 || next >= pageCount() || ahead_.count(next) != 0)
            continue;
        ahead_[next] = std::async(std::launch::async, loadScaled,
                                  files_[static_cast<std::size_t>(next)], rect_.size())
                           .share();
    }
}

void DlgReportsView::rescale() {
    if (files_.empty() || rect_.isEmpty()) {
        shown_ = QImage();
        viewport()->update();
        return;
    }
    // Reloads only when the shown image was scaled for another size; when sizes match there is
    // nothing to do.
    if (shown_.size() != rect_.size())
        showPage(page_);
}

void DlgReportsView::layoutPage() {
    const QSize client = maximumViewportSize();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // No viewport, no pages or no page size leaves nothing to draw, so the rectangle is emptied
    // and scrolling is switched off.
    if (client.isEmpty() || files_.empty() || pageSize_.isEmpty()) {
        rect_ = QRect();
        h->setRange(0, 0);
        v->setRange(0, 0);
        return;
    }
    const double pw = pageSize_.width();
    const double ph = pageSize_.height();
    QSize area = client;
    double vw = client.width() - 2 * kMargin;
    double vh = client.height() - 2 * kMargin;
    if (fit_ == Fit::Width) {
        // In width mode, zoom becomes vw / pw, because vh / ph equals vw / pw.
        vh = vw * ph / pw;
        // The page taller than the window brings the vertical scroll bar, which takes its width.
        if (vh + 2 * kMargin > client.height()) {
            // The page then gets the width left over after the vertical scroll bar.
            area.rwidth() -= v->sizeHint().width();
            vw = area.width() - 2 * kMargin;
            vh = vw * ph / pw;
        }
    }
    vw = std::max(vw, 1.0);
    vh = std::max(vh, 1.0);
    // The smaller ratio wins. A 1000 by 1414 page in an 800 by 600 viewport is limited by its
    // height, so it is fitted to the height and centred across.
    zoom_ = std::min(vh / ph, vw / pw);
    const QSize size(std::max(1, static_cast<int>(std::lround(zoom_ * pw))),
                     std::max(1, static_cast<int>(std::lround(zoom_ * ph))));
    // In window mode the page is centred both ways; in width mode it is centred across with at
    // least kMargin at the left, and starts kMargin from the top.
    if (fit_ == Fit::Window)
        rect_ = QRect(
            QPoint((client.width() - size.width()) / 2, (client.height() - size.height()) / 2),
            size);
    else
        rect_ = QRect(QPoint(std::max(kMargin, (area.width() - size.width()) / 2), kMargin), size);
    // A range is needed only where the page plus both margins exceeds the area; otherwise it is 0
    // and the bar hides.
    const int xRange = std::max(0, size.width() + 2 * kMargin - area.width());
    const int yRange = std::max(0, size.height() + 2 * kMargin - area.height());
    h->setRange(0, xRange);
    h->setPageStep(area.width());
    h->setSingleStep(20);
    v->setRange(0, yRange);
    v->setPageStep(area.height());
    v->setSingleStep(20);
}

void DlgReportsView::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    p.fillRect(e->rect(), background_);
    if (shown_.isNull() || rect_.isEmpty())
        return;
    // rect_ is in page-area coordinates, so it is shifted by the scroll positions. While a rescale
    // is pending, drawImage stretches the old image into it.
    const QRect target =
        rect_.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    p.drawImage(target, shown_);
    p.setPen(QColor(160, 160, 160));
    // Draws a gray frame around the page.
    p.drawRect(target.adjusted(-1, -1, 0, 0));
}

void DlgReportsView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    layoutPage();
    // The layout follows the resize at once, but the costly rescale waits for the timer.
    if (shown_.size() != rect_.size())
        rescaleTimer_.start();
}

void DlgReportsView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // paintEvent applies the scroll offsets itself, so a repaint is all that scrolling needs.
    viewport()->update();
}

} // namespace qorva
