#pragma once

#include "analysis/new_delisted.h"
#include "portfolio/portfolio_file.h"
#include "result/result.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include <filesystem>
#include <string>

namespace sv {

class PortfolioChooser;
class PortfolioTableModel;
class PortfolioView;
class ProgramDocument;
class UserPrompts;

// The Portfolios page: the portfolio files of the program folder, one of them loaded and
// valued against the document's store in the grid, with its total, Undo and the commands
// that add and remove holdings. The page keeps the loaded portfolio; the document keeps its
// unsaved-changes flag beside the prices', so Save and the close question cover both.
class PortfolioPage final : public QWidget, public PortfolioHook {
    Q_OBJECT
  public:
    PortfolioPage(ProgramDocument& document, UserPrompts& prompts, std::filesystem::path folder,
                  QWidget* parent = nullptr);

    // Lists the folder's portfolio files with an empty item last and loads the first one.
    void loadAtStart();
    // Writes the loaded portfolio, when it has unsaved changes, as its new .dat file (the
    // previous one becoming its .bak) and clears the flag. Fails with the reason (local 8-bit
    // text, as the core's file messages) when it could not be written, with the flag and both
    // files left as they were.
    Result<void> savePortfolio();

    // The normal or wide layout of the page's controls; the window sizes the page control.
    bool isWide() const { return wide_; }
    void setWide(bool wide);
    // Follows the height P of the page control: the grid takes what the controls below leave.
    void resizeForPageHeight(int pageControlHeight);
    // Follows the page's width beyond the design width of its layout: the grid widens with it.
    void resizeForPageWidth(int extraWidth);

    const PortfolioGrid& grid() const;
    // Index in portfolioChooser of the loaded portfolio; -1 once it was deleted.
    int currentPortfolio() const { return currentPortfolio_; }

    // PortfolioHook: a share leaving the store takes its first holding with it.
    void removeFromPortfolio(std::string_view slot) override;

    // The controls, for the tests and the help screenshots.
    PortfolioChooser* portfolioChooser() const { return portfolioChooser_; }
    QPushButton* resizeButton() const { return resizeButton_; }
    PortfolioView* portfolioView() const { return portfolioView_; }
    QLabel* totalLabel() const { return totalLabel_; }
    QPushButton* addButton() const { return addButton_; }
    QPushButton* removeButton() const { return removeButton_; }
    QPushButton* portfolioUndoButton() const { return portfolioUndoButton_; }
    QCalendarWidget* datePicker();
    QMenu* printMenu() const { return printMenu_; }

  signals:
    // The user asked for the other width; the window resizes the page control and lays out.
    void wideRequested(bool wide);

  public slots:
    // Revalues every holding and the total line.
    void updatePortfolioGrid();
    void onPortfolioChosen(int index);
    void onPortfolioNameEntered(const QString& text);
    void deletePortfolio();
    void undoPortfolioChanges();
    void addSelectedShare();
    void removeCurrentHolding();
    // Makes the first holding of the selected share the current row, when it is held.
    void autoSelectPortfolioItem();
    void onPrintClicked();
    void previewPrint();
    void exportPdf();
    void exportPortfolio();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void applyWidths();
    void createControls();
    void connectHandlers();
    void createEditing();
    void createPrintMenu();
    void commitTypedCell(int row, PortfolioField field, const QString& text);
    void onColumnMoved(int from, int to);
    void onRowMoved(int from, int to);
    void sortByTitle(int column, bool descending);
    void copyHoldingName();
    void onCellSelected(const QModelIndex& current);
    void openDatePicker(const QModelIndex& cell);
    void onDatePicked(const QDate& date);
    void hideDatePicker();
    QString printTitle() const;
    std::string currentName() const;
    // Reads the current portfolio's .dat (fromDat) or .bak file.
    PortfolioLoad readPortfolio(bool fromDat) const;
    // Shows what was read in the grid; the flag follows the load, starting from
    // `modifiedBefore`. Returns whether the file was read whole.
    bool showPortfolio(PortfolioLoad load, bool fromDat, bool modifiedBefore);
    bool loadPortfolio(bool fromDat, bool modifiedBefore);
    // .dat, else a whole .bak, as choosing or starting does; a damaged file is reported.
    void loadChosen();
    // Asks about the shown portfolio's unsaved changes before another one is shown; false
    // when it must stay.
    bool settleChanges();
    void showTotal(const std::string& total);
    void selectHolding(int row);
    void markPortfolioChanged();
    void updateCommands();
    bool portfolioModified() const;

    ProgramDocument& document_;
    UserPrompts& prompts_;
    std::filesystem::path folder_;
    PortfolioTableModel* model_;
    int currentPortfolio_ = 0;
    bool wide_ = false;
    int extraWidth_ = 0;
    bool followingSelection_ = false; // the grid is following the selected share
    int pickerRow_ = 0;               // the holding whose date the picker shows

    QLabel* portfolioLabel_ = nullptr;
    PortfolioChooser* portfolioChooser_ = nullptr;
    QPushButton* resizeButton_ = nullptr;
    PortfolioView* portfolioView_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* portfolioUndoButton_ = nullptr;
    QCalendarWidget* datePicker_ = nullptr;
    QMenu* printMenu_ = nullptr;
};

} // namespace sv
