/*
 * Checks which folder is chosen from five candidates: option, environment, last used folder,
 * working folder and home. The table goes from the most explicit source down, dropping one at a
 * time.
 */
#include "settings/stockvane_folder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

TEST(StockvaneFolder, TheMostExplicitSourceThatNamesAFolderWins) {
    testing::TempFolder root;
    const auto portable = root / "portable";
    const auto plain = root / "plain";
    const auto last = root / "last";
    for (const auto& folder : {portable, plain, last})
        std::filesystem::create_directory(folder);
    // This file's presence makes the working folder count; the plain folder lacks it, so the
    // choice falls to Stockvane under home.
    testing::writeBytes(portable / "stockvane.dat", {0});
    const auto home = root / "home";
    // "opt" and "env" are never created yet still win, while the missing "gone" is passed over. An
    // empty option path counts as none.
    const struct {
        std::optional<std::filesystem::path> option, environment, lastUsed;
        std::filesystem::path working, expected;
    } cases[] = {
        {root / "opt", root / "env", last, portable, root / "opt"},
        {std::filesystem::path(), root / "env", last, portable, root / "env"},
        {std::nullopt, std::nullopt, last, portable, last},
        {std::nullopt, std::nullopt, root / "gone", portable, portable},
        {std::nullopt, std::nullopt, std::nullopt, portable, portable},
        {std::nullopt, std::nullopt, std::nullopt, plain, home / "Stockvane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        EXPECT_EQ(stockvaneFolder({c.option, c.environment, c.lastUsed, c.working, home}),
                  c.expected);
    }
}

} // namespace
} // namespace sv
