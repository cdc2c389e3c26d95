#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;

namespace sv {

// Calls a list's choice handler whenever the user chooses in it, however: a left or right
// click (also on the item already selected), a drag across the items, the keys, or a command
// such as Select All that selects for the user. Selections the program makes to show its
// state (filling the list, following a pick elsewhere) are made under a ProgramSelection and
// call nothing, so the list's selection and its handler never part company.
void onListChoice(QAbstractItemView* list, std::function<void()> handler);

// While it lives, selections made in the list are the program's own and call no handler.
class ProgramSelection final {
  public:
    explicit ProgramSelection(QAbstractItemView* list);
    ~ProgramSelection();
    ProgramSelection(const ProgramSelection&) = delete;
    ProgramSelection& operator=(const ProgramSelection&) = delete;

  private:
    QObject* watcher_;
};

} // namespace sv
