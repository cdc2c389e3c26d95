#pragma once

#include "hint_host.h"

#include <QString>

namespace sv {

// What the pages may ask of the main window. The pages do not reach into each other: a
// change that concerns other views goes through here.
class WindowServices : public HintHost {
public:
    // Makes the named share (a NameWidth slot) the selected one: price grid and graph follow.
    virtual void updateRightControls(const QString& name) = 0;
    // Rebuilds every list, grid and the graph from the store.
    virtual void refreshLists() = 0;
    // Marks the prices as changed and enables Save.
    virtual void markPricesChanged() = 0;
    // Re-reads the average lengths and kind from the page that owns them and redraws.
    virtual void changeSpinValues(bool rebuildLists) = 0;
    virtual void populatePriceGrid() = 0;
    virtual void refreshGraph() = 0;
    // Removes the first holding of the share from the portfolio on show.
    virtual void removeFromPortfolio(const QString& name) = 0;
};

} // namespace sv
