#pragma once

#include "store/price_store.h"

namespace sv {

// What an update asks of the main window, on the GUI thread.
class UpdateHost {
public:
    virtual ~UpdateHost() = default;
    // Takes the updated store in place of the program's store and rebuilds every view.
    virtual void takeUpdatedStore(PriceStore&& store) = 0;
    // Reloads the saved prices file after an update was cancelled while merging.
    virtual void reloadAfterCancel() = 0;
};

} // namespace sv
