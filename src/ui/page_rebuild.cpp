#include "page_rebuild.h"

#include <QEvent>
#include <QWidget>

namespace sv {

PageRebuild::PageRebuild(QWidget* page, std::function<void()> rebuild)
    : QObject(page), page_(page), rebuild_(std::move(rebuild)) {
    page->installEventFilter(this);
}

void PageRebuild::request() {
    if (!page_->isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    rebuild_();
}

bool PageRebuild::eventFilter(QObject*, QEvent* event) {
    // The page is visible by its show event, which comes before its first paint.
    if (event->type() == QEvent::Show && stale_) request();
    return false;
}

} // namespace sv
