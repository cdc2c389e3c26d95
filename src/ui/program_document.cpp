/*
 * Applies changes to state_ and announces them. Where a change touches the prices or the scope,
 * the rows in scope and their average are worked out before storeChanged or scopeChanged goes out,
 * so handlers of these two find the new average. The selection follows after them, by name, and
 * its row is looked up afresh. Loading replaces the store only when a file could be read and
 * gathers the reasons for failures in loadFailure_; loadSavedVersion leaves the average to its
 * caller's refresh.
 */
#include "program_document.h"

#include "store/prices_file.h"

#include <utility>

namespace sv {

ProgramDocument::ProgramDocument(std::filesystem::path dataFolder, QObject* parent)
    : QObject(parent), dataFolder_(std::move(dataFolder)) {
    state_.selectedShareName = allAvgStr(state_.scope.scope);
}

bool ProgramDocument::canUndo() const {
    // The error_code form of exists reports a file it cannot examine as absent instead of
    // throwing.
    std::error_code ignored;
    return pricesModified() || std::filesystem::exists(dataFolder_ / BackupPricesFile, ignored);
}

bool ProgramDocument::categoryAverageSelected() const {
    // Category-average names are eleven characters, share slots nine: they cannot collide.
    return state_.selectedShareName == allAvgStr(state_.scope.scope);
}

bool ProgramDocument::loadVersion(bool current) {
    return takeVersion(getPricesFile(dataFolder_, current), current);
}

bool ProgramDocument::takeVersion(Result<PriceStore> read, bool current) {
    if (read) {
        state_.store = std::move(*read);
        return true;
    }
    // Appended, not assigned: when both files fail the text has two lines, so loadSavedVersion and
    // undo clear it first.
    loadFailure_ +=
        std::string(current ? CurrentPricesFile : BackupPricesFile) + ": " + read.error();
    loadFailure_ += '\n';
    return false;
}

bool ProgramDocument::loadAtStart() {
    if (!loadSavedVersion()) return false;
    refresh();
    return true;
}

bool ProgramDocument::loadSavedVersion(std::optional<Result<PriceStore>> current) {
    loadFailure_.clear();
    const bool loaded = current ? takeVersion(std::move(*current), true) : loadVersion(true);
    // The backup is read only when the current file failed. Its success still leaves the first
    // file's reason in loadFailure_.
    const bool fromBackup = !loaded && loadVersion(false);
    if (!loaded && !fromBackup) return false;
    setPricesModified(fromBackup);
    return true;
}

bool ProgramDocument::undo() {
    // Saved prices go to the backup and end as modified, so the next undo finds wantCurrent true
    // and returns to the current file.
    const bool wantCurrent = pricesModified();
    loadFailure_.clear();
    bool ok = loadVersion(wantCurrent);
    bool current = wantCurrent;
    if (!ok) {
        current = !wantCurrent;
        // Read without takeVersion, so loadFailure_ keeps only the reason for the version that was
        // asked for.
        if (Result<PriceStore> other = getPricesFile(dataFolder_, current))
            state_.store = std::move(*other);
    }
    // When neither file loads, current is the opposite of wantCurrent, so the flag gets the value
    // it had before, and the store is untouched.
    setPricesModified(!current);
    refresh();
    return ok;
}

Result<void> ProgramDocument::save() {
    if (pricesModified())
        if (Result<void> saved = savePricesFile(dataFolder_, state_.store); !saved) return saved;
    // A save makes a backup: Undo's state changes even when no flag does.
    setPricesModified(false);
    return {};
}

void ProgramDocument::replaceStore(PriceStore store) {
    state_.store = std::move(store);
    setPricesModified(true);
    refresh();
}

void ProgramDocument::deleteDelisted(const std::vector<std::string>& nameSlots,
                                     PortfolioHook& portfolio) {
    // The sv:: is needed: the plain name would find this method, not the free function.
    for (const std::string& slot : nameSlots)
        sv::deleteDelisted(state_.store, slot, portfolio);
    setPricesModified(true);
    refresh();
}

CombineOutcome ProgramDocument::combine(const std::string& delistedSlot) {
    const CombineOutcome outcome =
        combineShares(state_.store, delistedSlot, state_.selectedShareName);
    if (outcome == CombineOutcome::Refused) return outcome;
    setPricesModified(true);
    updateCategoryAverage();
    const bool merged = outcome == CombineOutcome::FilledAndMerged;
    emit storeChanged(merged);
    // A merged name now lives in one row only: select it there.
    selectShare(merged ? delistedSlot : state_.selectedShareName, false);
    return outcome;
}

bool ProgramDocument::correctPrice(const std::string& nameSlot, int day, PackedPrice cell) {
    const std::optional<int> row = slotRow(state_.store, nameSlot, 0, state_.store.shareCount());
    if (!row || day < 0 || day >= DayCount) return false;
    state_.store.priceRows[static_cast<std::size_t>(*row)][static_cast<std::size_t>(day)] = cell;
    setPricesModified(true);
    updateCategoryAverage();
    emit storeChanged(false);
    selectShare(state_.selectedShareName, false);
    return true;
}

void ProgramDocument::setScope(ShareScope scope) {
    if (scope == state_.scope.scope) return;
    state_.scope.scope = scope;
    updateCategoryAverage();
    emit scopeChanged();
    // The average's name is worked out from the scope, so the selected name has to be set again
    // after the scope changes.
    selectCategoryAverage();
}

void ProgramDocument::setPennyThreshold(int pence) {
    if (pence == state_.scope.pennyThreshold) return;
    // Stored even when it has no effect yet, so a later change of scope picks it up.
    state_.scope.pennyThreshold = pence;
    // With "All shares" the threshold selects nothing, so nothing needs rebuilding.
    if (state_.scope.scope == ShareScope::AllShares) return;
    updateCategoryAverage();
    emit scopeChanged();
    selectCategoryAverage();
}

void ProgramDocument::setAverages(const AverageSettings& averages) {
    const AverageSettings& now = state_.averages;
    if (averages.averageDays1 == now.averageDays1 && averages.averageDays2 == now.averageDays2 &&
        averages.simpleAverages == now.simpleAverages)
        return;
    state_.averages = averages;
    emit averagesChanged();
}

void ProgramDocument::selectShare(const std::string& name, bool followUp) {
    // name may refer into a list's own rows, as in takeListClick, so it is used up before the
    // signal, whose handlers may refill that list.
    state_.selectedShareName = name;
    state_.selectedShare = state_.store.shareIndex(name);
    emit selectionChanged(followUp);
}

void ProgramDocument::selectCategoryAverage() {
    selectShare(allAvgStr(state_.scope.scope), true);
}

void ProgramDocument::setPortfolioModified(bool modified) {
    if (modified == state_.portfolioModified) return;
    state_.portfolioModified = modified;
    emit modifiedChanged();
}

void ProgramDocument::setPricesModified(bool modified) {
    state_.pricesModified = modified;
    // Also emitted without a change of flag: Undo's state follows the backup file too.
    emit modifiedChanged();
}

void ProgramDocument::updateCategoryAverage() {
    // The average is taken over these rows, so they come first.
    state_.rowsInScope = rowsInScope(state_.store, state_.scope);
    state_.categoryAverage = averageOfRows(state_.store, state_.rowsInScope);
}

void ProgramDocument::refresh() {
    updateCategoryAverage();
    emit storeChanged(true);
    selectCategoryAverage();
}

void ProgramDocument::refreshAll() {
    emit averagesChanged();
    refresh();
}

} // namespace sv
