#pragma once

#include "analysis/new_delisted.h"
#include "program_state.h"
#include "result/result.h"

#include <QObject>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sv {

// The program's one document: the price store with its scope, average settings, selected
// share and unsaved-work flags. It is the only way to change them; each change emits what
// changed, and the window, pages, graph and strip subscribe and refresh themselves.
class ProgramDocument final : public QObject {
    Q_OBJECT
  public:
    explicit ProgramDocument(std::filesystem::path dataFolder, QObject* parent = nullptr);

    const ProgramState& state() const { return state_; }
    const PriceStore& store() const { return state_.store; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    // Unsaved work: prices that differ from stockvane.dat, a changed portfolio.
    bool pricesModified() const { return state_.pricesModified; }
    bool portfolioModified() const { return state_.portfolioModified; }
    bool isModified() const { return pricesModified() || portfolioModified(); }
    // True when Undo has a version to go to: unsaved prices, or a saved backup.
    bool canUndo() const;
    // True when the category average, not a share, is selected.
    bool categoryAverageSelected() const;

    // Loads stockvane.dat, else stockvane.bak (which counts as unsaved, so that Save makes it
    // current again). False when neither loads; the store is then empty.
    bool loadAtStart();
    // The same without the refresh, for a caller that refreshes everything once it has
    // applied its settings (the window's start-up): the category average is then worked
    // out once, for the scope the settings give. `current` is stockvane.dat already read,
    // when start-up read it ahead; else it is read here.
    bool loadSavedVersion(std::optional<Result<PriceStore>> current = std::nullopt);
    // Switches between the two saved versions: the saved file when prices are unsaved, else
    // the backup. When that version cannot be loaded the other one is, and false is returned.
    bool undo();
    // Why the last loadAtStart or undo that failed could not load its version: one line
    // a file, "stockvane.dat: it does not exist" (Windows-1252 reasons, ASCII in practice).
    const std::string& loadFailure() const { return loadFailure_; }
    // Writes the unsaved prices as the new stockvane.dat and clears their flag; the portfolio
    // on show is saved by its page. Fails with a readable message, keeping the flag, when
    // the write fails.
    Result<void> save();

    // Rebuilds every view from the store and selects the category average.
    void refresh();
    // Rebuilds every view from the whole state, the average settings included, as refresh
    // does: for a start-up that set everything while the document's signals were blocked,
    // which views following only averagesChanged (the graph's legend) would never hear of.
    void refreshAll();
    // Takes a whole new store, as a completed update brings it; it counts as unsaved.
    void replaceStore(PriceStore store);
    // Deletes the delisted shares of these name slots (their first holdings leave the
    // portfolio on show); a name no delisted share has is skipped.
    void deleteDelisted(const std::vector<std::string>& nameSlots, PortfolioHook& portfolio);
    // Fills the target's empty days from the delisted share of the name; see combineShares.
    CombineOutcome combine(const std::string& delistedSlot);
    // Stores a corrected cell of a share's day; false when the share is not in the store.
    bool correctPrice(const std::string& nameSlot, int day, PackedPrice cell);

    void setScope(ShareScope scope);
    void setPennyThreshold(int pence);
    void setAverages(const AverageSettings& averages);
    // Makes the named share (a NameWidth slot or the category-average name) the selected one.
    // followUp asks the active page to select it in its lists too, as a pick in the share
    // list does; a pick in a page's own list does not.
    void selectShare(const std::string& name, bool followUp);
    void selectCategoryAverage();
    void setPortfolioModified(bool modified);

  signals:
    // The prices or the rows changed: every list, the category average, strip and graph.
    // rowsReplaced is false when only prices of existing rows were edited (a correction, a
    // combine that keeps both shares), so views may keep their place.
    void storeChanged(bool rowsReplaced);
    // The scope or threshold changed: the rows in scope and every list built on them.
    void scopeChanged();
    // The average lengths or kind changed: the crossover lists, legend and graph.
    void averagesChanged();
    void selectionChanged(bool followUp);
    void modifiedChanged();

  private:
    // Loads one saved version, noting why in loadFailure_ when it cannot.
    bool loadVersion(bool current);
    // Takes one saved version as read, or notes why it could not be.
    bool takeVersion(Result<PriceStore> read, bool current);

    void setPricesModified(bool modified);
    void updateCategoryAverage();

    std::filesystem::path dataFolder_;
    ProgramState state_;
    std::string loadFailure_;
};

} // namespace sv
