// The Portfolios page's list of portfolios: loading, choosing, naming, deleting, Undo and
// saving the portfolio on show.
#include "portfolio_page.h"

#include "portfolio/portfolio_names.h"
#include "portfolio_chooser.h"
#include "portfolio_table_model.h"
#include "portfolio_view.h"
#include "short_date_form.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/user_prompts.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace sv {

namespace {

// The questions stand at this offset from the window's top-left corner, over the page.
const QPoint QuestionOffset(261, 132);

QString damagedFileMessage() {
    return QStringLiteral("The required portfolio file is damaged or cannot be found.");
}

QString quoted(const QString& before, const std::string& name) {
    return before + QString::fromStdString(name) + QStringLiteral("'?");
}

} // namespace

std::string PortfolioPage::currentName() const {
    if (currentPortfolio_ < 0 || currentPortfolio_ >= portfolioChooser_->count()) return {};
    return portfolioChooser_->itemText(currentPortfolio_).toStdString();
}

void PortfolioPage::loadAtStart() {
    {
        const QSignalBlocker quiet(portfolioChooser_);
        portfolioChooser_->clear();
        for (const std::string& name : portfolioNames(folder_))
            portfolioChooser_->addItem(QString::fromStdString(name));
        portfolioChooser_->addItem(QString());
        portfolioChooser_->setCurrentIndex(0);
    }
    currentPortfolio_ = 0;
    loadChosen();
}

PortfolioLoad PortfolioPage::readPortfolio(bool fromDat) const {
    const std::string name = currentName();
    if (name.empty()) return {};
    return getPortfolioFile(folder_, name, fromDat, document_.store(), shortDateFormat());
}

bool PortfolioPage::showPortfolio(PortfolioLoad load, bool fromDat, bool modifiedBefore) {
    hideDatePicker();
    const bool modified = portfolioModifiedAfterLoad(load, fromDat, modifiedBefore);
    model_->setGrid(std::move(load.grid));
    portfolioView_->resetColumns();
    updatePortfolioGrid();
    if (grid().holdingCount() > 0) {
        portfolioView_->setCurrentIndex(model_->holdingIndex(1));
        portfolioView_->scrollToTop();
    }
    document_.setPortfolioModified(modified);
    updateCommands();
    return load.ok();
}

bool PortfolioPage::loadPortfolio(bool fromDat, bool modifiedBefore) {
    return showPortfolio(readPortfolio(fromDat), fromDat, modifiedBefore);
}

void PortfolioPage::loadChosen() {
    // The changes of the portfolio shown before were saved or dropped by now.
    PortfolioLoad dat = readPortfolio(true);
    if (dat.ok()) {
        showPortfolio(std::move(dat), true, false);
        return;
    }
    // A damaged current file gives way to a whole backup. Without one the user sees what
    // could be read and is told, rather than an empty grid that the next save would keep.
    PortfolioLoad bak = readPortfolio(false);
    const bool fromDat = dat.found && !bak.ok();
    PortfolioLoad& shown = fromDat ? dat : bak;
    const bool damaged = shown.damaged;
    showPortfolio(std::move(shown), fromDat, false);
    if (damaged) prompts_.showError(this, damagedFileMessage());
}

bool PortfolioPage::settleChanges() {
    if (!portfolioModified() || currentPortfolio_ < 0) return true;
    const QPoint at = window()->geometry().topLeft() + QuestionOffset;
    const std::string name = currentName();
    if (name.empty()) {
        // Holdings gathered in the empty item have no file to go to.
        return prompts_.askYesNo(
            this, tr("This portfolio has no name, so its holdings cannot be saved. Discard them?"),
            at);
    }
    if (!prompts_.askYesNo(this, quoted(QStringLiteral("Save changes to '"), name), at))
        return true;
    const Result<void> saved = savePortfolio();
    if (saved) return true;
    prompts_.showError(this, QString::fromLocal8Bit(saved.error()));
    return false;
}

void PortfolioPage::onPortfolioChosen(int index) {
    if (!settleChanges()) {
        const QSignalBlocker quiet(portfolioChooser_);
        portfolioChooser_->setCurrentIndex(currentPortfolio_);
        return;
    }
    currentPortfolio_ = index;
    loadChosen();
    // The chosen name stands selected whole, so that Delete offers to delete it.
    portfolioChooser_->lineEdit()->selectAll();
}

void PortfolioPage::onPortfolioNameEntered(const QString& text) {
    const QString name = text.trimmed();
    if (name.isEmpty() || currentPortfolio_ < 0) return;
    const std::string utf8 = name.toStdString();
    if (name != portfolioChooser_->itemText(currentPortfolio_)) {
        if (const Result<void> usable = checkPortfolioName(utf8); !usable) {
            prompts_.showError(this, tr("'%1' cannot name a portfolio. %2")
                                         .arg(name, QString::fromStdString(usable.error())));
            return;
        }
        for (int i = 0; i < portfolioChooser_->count(); ++i)
            if (i != currentPortfolio_ &&
                samePortfolioName(portfolioChooser_->itemText(i).toStdString(), utf8)) {
                prompts_.showError(this, tr("There is already a portfolio named '%1'.").arg(name));
                return;
            }
        const QSignalBlocker quiet(portfolioChooser_);
        portfolioChooser_->setItemText(currentPortfolio_, name);
        // There is always an empty item last, the slot for the next new portfolio.
        if (currentPortfolio_ == portfolioChooser_->count() - 1)
            portfolioChooser_->addItem(QString());
        portfolioChooser_->setCurrentIndex(currentPortfolio_);
    }
    updateCommands();
    portfolioChooser_->showPopup();
}

void PortfolioPage::deletePortfolio() {
    const std::string name = currentName();
    if (name.empty()) return;
    const QPoint at = window()->geometry().topLeft() + QuestionOffset;
    if (!prompts_.askYesNo(this, quoted(QStringLiteral("Are you sure you want to delete '"), name),
                           at))
        return;
    // The file of the name the question gave, whatever the box shows; its backup stays.
    std::error_code error;
    std::filesystem::remove(portfolioPath(folder_, name, true), error);
    if (error) {
        prompts_.showError(this, tr("The portfolio '%1' could not be deleted: %2")
                                     .arg(QString::fromStdString(name),
                                          QString::fromLocal8Bit(error.message().c_str())));
        return;
    }
    {
        const QSignalBlocker quiet(portfolioChooser_);
        portfolioChooser_->removeItem(currentPortfolio_);
        portfolioChooser_->setCurrentIndex(-1);
        portfolioChooser_->lineEdit()->clear();
    }
    currentPortfolio_ = -1;
    // The holdings stay in view, but nothing is ever saved under the deleted name.
    document_.setPortfolioModified(false);
    updateCommands();
    portfolioChooser_->showPopup();
}

void PortfolioPage::undoPortfolioChanges() {
    if (currentName().empty()) return;
    const bool modified = portfolioModified();
    if (!loadPortfolio(modified, modified)) prompts_.showError(this, damagedFileMessage());
}

Result<void> PortfolioPage::savePortfolio() {
    if (!portfolioModified()) return {};
    if (currentPortfolio_ < 0) {
        // The portfolio was deleted: its holdings are no one's to save.
        document_.setPortfolioModified(false);
        return {};
    }
    const std::string name = currentName();
    if (name.empty())
        return Failure{tr("The portfolio has no name yet: type one in the Portfolio box and press "
                          "Enter, then save again.")
                           .toLocal8Bit()
                           .toStdString()};
    const Result<void> saved = sv::savePortfolio(folder_, name, grid(), shortDateFormat());
    if (!saved) return saved;
    document_.setPortfolioModified(false);
    updateCommands();
    return {};
}

} // namespace sv
