#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace sv {

// Rebuilds a page's lists at once while the page is on show, and otherwise as it is next
// shown, before it paints: a page behind another tab, or in a window not shown yet, only
// notes that its lists are out of date. A refresh of the document then costs the page the
// user sees, and a page rebuilds once however often the document changed while it was hidden.
class PageRebuild final : public QObject {
  public:
    PageRebuild(QWidget* page, std::function<void()> rebuild);

    // Rebuilds now when the page is on show, else when it is shown.
    void request();
    // True while the page waits to be shown to rebuild.
    bool isStale() const { return stale_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* page_;
    std::function<void()> rebuild_;
    bool stale_ = false;
};

} // namespace sv
