#include "list_choice.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QPointer>

namespace sv {

namespace {

// Follows the user's presses, drags and keys on a list. Each such event is delivered to the
// list whole before the handler runs, because the list moves its selection and its current
// item in separate steps (a drag selects first, then moves the current item): the handler
// must see where both ended. Changes outside such an event (Select All) call it at once.
class ListChoiceWatcher final : public QObject {
  public:
    ListChoiceWatcher(QAbstractItemView* list, std::function<void()> handler)
        : QObject(list), list_(list), handler_(std::move(handler)) {
        setObjectName(QStringLiteral("listChoiceWatcher"));
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        // The list keeps its selection model: a list box's, or a share list's set once made.
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { changed(); });
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
            if (delivering_) changed();
        });
        // A press on the item already selected changes nothing, yet it is a choice too.
        connect(list, &QAbstractItemView::pressed, this, [this] { changed(); });
    }

    int muted = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (delivering_ || !isUserChoice(watched, event->type())) return false;
        delivering_ = true;
        pending_ = false;
        QCoreApplication::sendEvent(watched, event);
        delivering_ = false;
        if (pending_) choose();
        return true;
    }

  private:
    bool isUserChoice(QObject* watched, QEvent::Type type) const {
        if (watched == list_) return type == QEvent::KeyPress;
        return type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
               type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    }
    void changed() {
        if (muted > 0) return;
        if (delivering_)
            pending_ = true;
        else
            choose();
    }
    void choose() {
        if (muted > 0 || !list_->currentIndex().isValid()) return;
        // The handler's own selections in this list are not new choices.
        const QPointer<ListChoiceWatcher> alive(this);
        ++muted;
        handler_();
        if (alive) --muted;
    }

    QAbstractItemView* list_;
    std::function<void()> handler_;
    bool delivering_ = false;
    bool pending_ = false;
};

ListChoiceWatcher* watcherOf(QAbstractItemView* list) {
    return list->findChild<ListChoiceWatcher*>(QStringLiteral("listChoiceWatcher"),
                                               Qt::FindDirectChildrenOnly);
}

} // namespace

void onListChoice(QAbstractItemView* list, std::function<void()> handler) {
    new ListChoiceWatcher(list, std::move(handler));
}

ProgramSelection::ProgramSelection(QAbstractItemView* list) : watcher_(watcherOf(list)) {
    if (auto* watcher = static_cast<ListChoiceWatcher*>(watcher_)) ++watcher->muted;
}

ProgramSelection::~ProgramSelection() {
    if (auto* watcher = static_cast<ListChoiceWatcher*>(watcher_)) --watcher->muted;
}

} // namespace sv
