#pragma once

#include "app_paths.h"
#include "help_viewer.h"
#include "ui/page_control.h"
#include "ui/program_state.h"
#include "ui/window_services.h"
#include "update/ui/update_host.h"
#include "user_prompts.h"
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

class QSettings;

namespace sv {

class AveragesPage;
class DelistedPage;
class GraphLegend;
class HighsLowsPage;
class MoversPage;
class GraphView;
class HintMode;
class PriceGrid;

// The main window: owns the program-wide state for the whole run, lays out the frame,
// starts up, saves and restores the settings, and rebuilds every view after a change.
class TForm1 final : public QWidget, public WindowServices, public UpdateHost {
    Q_OBJECT
public:
    TForm1(const AppPaths& paths, UserPrompts& prompts, QWidget* parent = nullptr);
    ~TForm1() override;

    // False when no prices file could be loaded: the window must not be shown, and it
    // writes no settings when it closes.
    bool startedOk() const { return startedOk_; }
    // True when the stored settings ask for a maximized window.
    bool startMaximized() const { return startMaximized_; }

    ProgramState& state() { return state_; }
    // Switches the Portfolios page between its normal and wide layouts.
    void setPortfolioWide(bool wide);

    // WindowServices
    bool hintDown(QWidget* control) override;
    void updateRightControls(const QString& name) override;
    void refreshLists() override;
    void markPricesChanged() override;
    void changeSpinValues(bool rebuildLists) override;
    void populatePriceGrid() override;
    void refreshGraph() override;
    void removeFromPortfolio(const QString& name) override;

    // UpdateHost
    void takeUpdatedStore(PriceStore&& store) override;
    void reloadAfterCancel() override;

    // Frame controls, named as the window's design names them.
    QPushButton* btnUpdate;
    QPushButton* btnSave;
    QPushButton* btnUndo;
    QPushButton* btnHelp;
    QToolButton* btnHint;
    QPushButton* btnExit;
    PageControl* PageControl2;
    QLabel* lblScope;
    QComboBox* lstScope;
    QLabel* lblThreshold;
    QSpinBox* spnThreshold;
    QLabel* lblSearch;
    QLineEdit* edtSearch;
    QLabel* lblAllShares;
    QListWidget* lstAllShares;
    QLabel* lblGraphTitle;
    PriceGrid* grdPrice;
    GraphView* Graph;
    GraphLegend* legend; // lblMonths, spnMonths, chkShowGrid, lblAvg1, lblAvg2
    QMenu* PopupMenu1;
    QAction* AddtoPortfolio1;
    QAction* Copytoclipboard1;

    // Pages of PageControl2, by page index.
    AveragesPage* averagesSheet;
    MoversPage* moversSheet;
    DelistedPage* delistedSheet;
    QWidget* portfolioSheet;
    HighsLowsPage* highLowSheet;
    QWidget* backtestSheet;
    QLabel* lblPortfolio;
    QComboBox* lstPortfolio;

    HelpViewer* helpViewer() const { return helpViewer_; }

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
    void PageControl2Change();
    void FormResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createFrame();
    void createPages();
    void createPopupMenu();
    void connectHandlers();
    void FormCreate();
    void applySettings(const StoredSettings& stored);
    bool FormCloseQuery();
    void FormClose();
    bool saveModified();
    void afterPricesLoad();
    void openProxyDialog();
    void fillPortfolioList();
    void selectAllSharesItem(int index);
    void selectionFollowUp();
    void attachPopupMenu(QListWidget* list);
    MainSettings currentMainSettings() const;
    ColoursSetting currentColours() const;

    AppPaths paths_;
    UserPrompts& prompts_;
    ProgramState state_;
    HintMode* hintMode_ = nullptr;
    HelpViewer* helpViewer_ = nullptr;
    QWidget* popupMenuOwner_ = nullptr; // the list on which the pop-up menu was last opened
    bool popupEnabled_ = false;
    bool startedOk_ = false;
    bool startMaximized_ = false;
    bool refreshing_ = false;
    bool closeAllowed_ = false;
};

} // namespace sv
