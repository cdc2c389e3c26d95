#pragma once

#include "ui/share_mime.h"

#include <QObject>
#include <QPoint>

#include <functional>

namespace sv {

class ShareList;

// Starts a drag of the selected share once the mouse has moved past the system's drag
// distance with the button held, and only while `allowed` says so; a plain click still
// selects as usual.
class ShareDrag final : public QObject {
  public:
    ShareDrag(ShareList* list, std::function<bool()> allowed);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ShareList* list_;
    std::function<bool()> allowed_;
    QPoint pressedAt_;
    bool armed_ = false;
};

} // namespace sv
