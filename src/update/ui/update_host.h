#pragma once

#include "store/price_store.h"

namespace sv {

// What an update asks of the main window, on the GUI thread. A cancelled update merges into
// its own copy of the store and simply drops it, so it asks nothing.
class UpdateHost {
  public:
    virtual ~UpdateHost() = default;
    // Takes the updated store in place of the program's store and rebuilds every view.
    virtual void takeUpdatedStore(PriceStore&& store) = 0;
};

} // namespace sv
