#pragma once

#include "app_paths.h"
#include "help_viewer.h"
#include "import_dialog.h"
#include "ui/page_control.h"
#include "ui/program_document.h"
#include "ui/share_list.h"
#include "ui/user_prompts.h"
#include "update/ui/update_host.h"
#include "window_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

namespace sv {

class AveragesPage;
class BacktestPage;
class DelistedPage;
class EarlyPricesRead;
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
class MainWindow final : public QWidget, public UpdateHost {
    Q_OBJECT
  public:
    // `early` holds the prices file when start-up began reading it ahead.
    MainWindow(const AppPaths& paths, UserPrompts& prompts, EarlyPricesRead* early = nullptr,
               QWidget* parent = nullptr);
    ~MainWindow() override;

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

    // Pages of pageTabs_, by page index.

    // Made on first use: the help is not on screen at start-up.
    HelpViewer* helpViewer();
    // The price server of the folder's market once an update has started it, else null.
    LocalServer* runningLocalServer() const { return localServer_; }

    // The controls, for the tests and the help screenshots.
    QPushButton* updateButton() const { return updateButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* undoButton() const { return undoButton_; }
    QPushButton* helpButton() const { return helpButton_; }
    QToolButton* hintButton() const { return hintButton_; }
    QPushButton* exitButton() const { return exitButton_; }
    PageControl* pageTabs() const { return pageTabs_; }
    QLabel* scopeLabel() const { return scopeLabel_; }
    QComboBox* scopeBox() const { return scopeBox_; }
    QSpinBox* thresholdSpin() const { return thresholdSpin_; }
    QLineEdit* searchEdit() const { return searchEdit_; }
    QLabel* shareListLabel() const { return shareListLabel_; }
    ShareList* shareList() const { return shareList_; }
    QLabel* graphTitleLabel() const { return graphTitleLabel_; }
    PriceGrid* priceGrid() const { return priceGrid_; }
    GraphView* graph() const { return graph_; }
    GraphLegend* legend() const {
        return legend_;
    } // monthsLabel, monthsSpin, showGridCheck, average1Label, average2Label
    QMenu* shareMenu() const { return shareMenu_; }
    QAction* addToPortfolioAction() const { return addToPortfolioAction_; }
    QAction* serverSettingsAction() const { return serverSettingsAction_; }
    QAction* importPriceFilesAction() const { return importPriceFilesAction_; }
    // How "Import Price Files…" asks for the files (the system's dialogs unless set).
    void setImportPickers(ImportPickers pickers);
    AveragesPage* averagesPage() const { return averagesPage_; }
    MoversPage* moversPage() const { return moversPage_; }
    DelistedPage* delistedPage() const { return delistedPage_; }
    PortfolioPage* portfolioPage() const { return portfolioPage_; }
    HighsLowsPage* highsLowsPage() const { return highsLowsPage_; }
    BacktestPage* backtestPage() const { return backtestPage_; }

  public slots:
    void updatePrices();
    void onSaveClicked();
    void undoChanges();
    void onExitClicked();
    void showHelpContents();
    void onHintToggled();
    void onScopeChanged();
    void onThresholdChanged();
    void onShareClicked();
    void findTypedShare();
    void copyToClipboard();
    void addToPortfolio();
    void onPageChanged();
    void layOutWindow();
    void importPriceFiles();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void createFrame();
    void layOutShareColumn(int pagesExtra, int sharesExtra);
    void createPages();
    void createShareMenu();
    void createKeys();
    void createHintMode();
    void connectHandlers();
    void connectDocument();
    void startUp(std::optional<Result<PriceStore>> current);
    void finishStartUp();
    void askWhereThePricesAre();
    void applySettings(const StoredSettings& stored);
    void placeOnScreen(QSize size);
    bool mayClose();
    void saveSettings();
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
    void attachShareMenu(QAbstractItemView* list);
    QModelIndex shareMenuItem() const;
    void connectBacktestPage();
    void followBacktestRun(const QString& nameSlot);
    void lockSelection(bool locked);

    AppPaths paths_;
    UserPrompts& prompts_;
    ProgramDocument* document_;
    HintMode* hintMode_ = nullptr;
    HelpViewer* helpViewer_ = nullptr;
    LocalServer* localServer_ = nullptr;
    QWidget* shareMenuOwner_ = nullptr; // the list on which the share menu was last opened
    bool startedOk_ = false;
    StartChoice startChoice_ = StartChoice::Quit;
    bool startMaximized_ = false;
    bool painted_ = false; // the first paint queues finishStartUp()
    bool placed_ = false;  // placed again once shown, when the window frame's size is known
    QPushButton* updateButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* undoButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QToolButton* hintButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    PageControl* pageTabs_ = nullptr;
    QLabel* scopeLabel_ = nullptr;
    QComboBox* scopeBox_ = nullptr;
    QLabel* thresholdLabel_ = nullptr;
    QSpinBox* thresholdSpin_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QLabel* shareListLabel_ = nullptr;
    ShareList* shareList_ = nullptr;
    QLabel* graphTitleLabel_ = nullptr;
    PriceGrid* priceGrid_ = nullptr;
    GraphView* graph_ = nullptr;
    GraphLegend* legend_ = nullptr;
    QMenu* shareMenu_ = nullptr;
    QAction* addToPortfolioAction_ = nullptr;
    QAction* copyToClipboardAction_ = nullptr;
    QAction* serverSettingsAction_ = nullptr;
    QAction* importPriceFilesAction_ = nullptr;
    ImportPickers importPickers_ = fileDialogPickers();
    AveragesPage* averagesPage_ = nullptr;
    MoversPage* moversPage_ = nullptr;
    DelistedPage* delistedPage_ = nullptr;
    PortfolioPage* portfolioPage_ = nullptr;
    HighsLowsPage* highsLowsPage_ = nullptr;
    BacktestPage* backtestPage_ = nullptr;
};

} // namespace sv
