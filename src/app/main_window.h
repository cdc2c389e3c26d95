#pragma once

#include "app_paths.h"
#include "help_viewer.h"
#include "ui/page_control.h"
#include "ui/program_document.h"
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

namespace sv {

class AveragesPage;
class DelistedPage;
class GraphLegend;
class HighsLowsPage;
class HintMode;
class MoversPage;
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

    ProgramDocument& document() { return *document_; }
    const ProgramState& state() const { return document_->state(); }
    HintMode& hintMode() { return *hintMode_; }
    // Switches the Portfolios page between its normal and wide layouts.
    void setPortfolioWide(bool wide);

    // UpdateHost
    void takeUpdatedStore(PriceStore&& store) override;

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
    void showEvent(QShowEvent* event) override;

private:
    void createFrame();
    void createPages();
    void createPopupMenu();
    void createKeys();
    void createHintMode();
    void connectHandlers();
    void connectDocument();
    void FormCreate();
    void applySettings(const StoredSettings& stored);
    void placeOnScreen(QSize size);
    bool FormCloseQuery();
    void FormClose();
    bool saveModified();
    void openProxyDialog();
    void fillPortfolioList();
    void refillShareList();
    void showSelection();
    void populatePriceGrid();
    void refreshGraph();
    void changeSpinValues();
    void updateActions();
    void showHelpOfFocus();
    void attachPopupMenu(QListWidget* list);

    AppPaths paths_;
    UserPrompts& prompts_;
    ProgramDocument* document_;
    HintMode* hintMode_ = nullptr;
    HelpViewer* helpViewer_ = nullptr;
    QWidget* popupMenuOwner_ = nullptr; // the list on which the pop-up menu was last opened
    bool startedOk_ = false;
    bool startMaximized_ = false;
    bool placed_ = false; // placed again once shown, when the window frame's size is known
};

} // namespace sv
