/*
 * Clicks a list row with the mouse, scrolling it into view so the click lands.
 */
#include "fake_window.h"

#include <QTest>

namespace sv::testing {

void clickItem(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace sv::testing
