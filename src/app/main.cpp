// Stockvane: loads the prices file of the working folder and reports what it holds.
#include "store/prices_file.h"

#include <filesystem>
#include <iostream>

int main() {
    sv::PriceStore store;
    const auto folder = std::filesystem::current_path();
    if (!sv::getPricesFile(folder, true, store) && !sv::getPricesFile(folder, false, store)) {
        std::cerr << "The Stockvane prices file is damaged or cannot be found. If you do not have "
                     "a copy of the file, please reinstall the Stockvane software.\n";
        return 1;
    }
    std::cout << store.shareCount() << " shares, " << store.delistedCount << " delisted, market days "
              << store.packedDateText(0) << " to " << store.packedDateText(sv::DayCount - 1) << "\n";
    return 0;
}
