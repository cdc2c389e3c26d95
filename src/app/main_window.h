#pragma once

#include "app_paths.h"
#include "help_viewer.h"
#include "import_dialog.h"
#include "ui/page_control.h"
#include "ui/program_document.h"
#include "update/ui/update_host.h"
#include "ui/user_prompts.h"
#include "window_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

namespace sv {

class AveragesPage;
class BacktestPage;
class DelistedPage;
class GraphLegend;
class HighsLowsPage;
class HintMode;
class LocalServer;
class MoversPage;
class PortfolioPage;
class GraphView;
class PriceGrid;

// The main window: composes the frame and one page per tab around the program document,
// starts up, saves and restores the settings, and derives its commands' states from the
// document. Views follow the document's signals; handlers read their controls and call one
// of the document's mutators.
class TForm1 final : public QWidget, public UpdateHost {
    Q_OBJECT
public:
    TForm1(const AppPaths& paths, UserPrompts& prompts, QWidget* parent = nullptr);
    ~TForm1() override;

    // False when no prices file could be loaded: the window must not be shown, and it
    // writes no settings when it closes.
    bool startedOk() const { return startedOk_; }
    // True when the stored settings ask for a maximized window.
    bool startMaximized() const { return startMaximized_; }
    // What the user chose when no prices file could be loaded.
    enum class StartChoice { Quit, ChooseFolder, CreateDemo };
    StartChoice startChoice() const { return startChoice_; }

    ProgramDocument& document() { return *document_; }
    const ProgramState& state() const { return document_->state(); }
    HintMode& hintMode() { return *hintMode_; }
    // Switches the Portfolios page between its normal and wide layouts.
    void setPortfolioWide(bool wide);

    // UpdateHost
    void takeUpdatedStore(PriceStore&& store) override;

    // Pages of PageControl2_, by page index.

    HelpViewer* helpViewer() const { return helpViewer_; }
    // The price server of the folder's market once an update has started it, else null.
    LocalServer* runningLocalServer() const { return localServer_; }

    // The controls, by the names the window's design gives them.
    QPushButton* btnUpdate() const { return btnUpdate_; }
    QPushButton* btnSave() const { return btnSave_; }
    QPushButton* btnUndo() const { return btnUndo_; }
    QPushButton* btnHelp() const { return btnHelp_; }
    QToolButton* btnHint() const { return btnHint_; }
    QPushButton* btnExit() const { return btnExit_; }
    PageControl* PageControl2() const { return PageControl2_; }
    QLabel* lblScope() const { return lblScope_; }
    QComboBox* lstScope() const { return lstScope_; }
    QLabel* lblThreshold() const { return lblThreshold_; }
    QSpinBox* spnThreshold() const { return spnThreshold_; }
    QLabel* lblSearch() const { return lblSearch_; }
    QLineEdit* edtSearch() const { return edtSearch_; }
    QLabel* lblAllShares() const { return lblAllShares_; }
    QListWidget* lstAllShares() const { return lstAllShares_; }
    QLabel* lblGraphTitle() const { return lblGraphTitle_; }
    PriceGrid* grdPrice() const { return grdPrice_; }
    GraphView* Graph() const { return Graph_; }
    GraphLegend* legend() const { return legend_; } // lblMonths, spnMonths, chkShowGrid, lblAvg1, lblAvg2
    QMenu* PopupMenu1() const { return PopupMenu1_; }
    QAction* AddtoPortfolio1() const { return AddtoPortfolio1_; }
    QAction* Copytoclipboard1() const { return Copytoclipboard1_; }
    QAction* ServerSettings1() const { return ServerSettings1_; }
    QAction* ImportPriceFiles1() const { return ImportPriceFiles1_; }
    // How "Import Price Files…" asks for the files (the system's dialogs unless set).
    void setImportPickers(ImportPickers pickers);
    AveragesPage* averagesSheet() const { return averagesSheet_; }
    MoversPage* moversSheet() const { return moversSheet_; }
    DelistedPage* delistedSheet() const { return delistedSheet_; }
    PortfolioPage* portfolioSheet() const { return portfolioSheet_; }
    HighsLowsPage* highLowSheet() const { return highLowSheet_; }
    BacktestPage* backtestSheet() const { return backtestSheet_; }

public slots:
    void btnUpdateClick();
    void btnSaveClick();
    void btnUndoClick();
    void btnExitClick();
    void btnHelpClick();
    void btnHintClick();
    void lstScopeChange();
    void spnThresholdChange();
    void lstAllSharesClick();
    void edtSearchKeyDown();
    void Copytoclipboard1Click();
    void AddtoPortfolioClick();
    void PageControl2Change();
    void FormResize();
    void importPriceFiles();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createFrame();
    void layOutShareColumn(int pagesExtra, int sharesExtra);
    void createPages();
    void createPopupMenu();
    void createKeys();
    void createHintMode();
    void connectHandlers();
    void connectDocument();
    void FormCreate();
    void askWhereThePricesAre();
    void applySettings(const StoredSettings& stored);
    void placeOnScreen(QSize size);
    bool FormCloseQuery();
    void FormClose();
    bool saveModified();
    void openProxyDialog();
    LocalServer* localServer();
    void createServerSettingsEntry();
    void refillShareList();
    void showSelection();
    void populatePriceGrid();
    void refreshGraph();
    void changeSpinValues();
    void updateActions();
    void showHelpOfFocus();
    void attachPopupMenu(QListWidget* list);
    void connectBacktestPage();
    void followBacktestRun(const QString& nameSlot);
    void lockSelection(bool locked);

    AppPaths paths_;
    UserPrompts& prompts_;
    ProgramDocument* document_;
    HintMode* hintMode_ = nullptr;
    HelpViewer* helpViewer_ = nullptr;
    LocalServer* localServer_ = nullptr;
    QWidget* popupMenuOwner_ = nullptr; // the list on which the pop-up menu was last opened
    bool startedOk_ = false;
    StartChoice startChoice_ = StartChoice::Quit;
    bool startMaximized_ = false;
    bool placed_ = false; // placed again once shown, when the window frame's size is known
    QPushButton* btnUpdate_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnUndo_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
    QToolButton* btnHint_ = nullptr;
    QPushButton* btnExit_ = nullptr;
    PageControl* PageControl2_ = nullptr;
    QLabel* lblScope_ = nullptr;
    QComboBox* lstScope_ = nullptr;
    QLabel* lblThreshold_ = nullptr;
    QSpinBox* spnThreshold_ = nullptr;
    QLabel* lblSearch_ = nullptr;
    QLineEdit* edtSearch_ = nullptr;
    QLabel* lblAllShares_ = nullptr;
    QListWidget* lstAllShares_ = nullptr;
    QLabel* lblGraphTitle_ = nullptr;
    PriceGrid* grdPrice_ = nullptr;
    GraphView* Graph_ = nullptr;
    GraphLegend* legend_ = nullptr;
    QMenu* PopupMenu1_ = nullptr;
    QAction* AddtoPortfolio1_ = nullptr;
    QAction* Copytoclipboard1_ = nullptr;
    QAction* ServerSettings1_ = nullptr;
    QAction* ImportPriceFiles1_ = nullptr;
    ImportPickers importPickers_ = fileDialogPickers();
    AveragesPage* averagesSheet_ = nullptr;
    MoversPage* moversSheet_ = nullptr;
    DelistedPage* delistedSheet_ = nullptr;
    PortfolioPage* portfolioSheet_ = nullptr;
    HighsLowsPage* highLowSheet_ = nullptr;
    BacktestPage* backtestSheet_ = nullptr;
};

} // namespace sv
