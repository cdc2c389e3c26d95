#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace sv {

class PortfolioHook;
class ProgramDocument;

// The New & Delisted page: the shares the price server no longer quotes, which the user can
// delete or combine with a current share, and the shares first priced in the last few days.
class DelistedPage final : public QWidget {
    Q_OBJECT
  public:
    DelistedPage(ProgramDocument& document, QWidget* parent = nullptr);

    QList<QListWidget*> shareLists() const { return {lstDelisted, lstRecentIssues}; }

    // Follows the height P of the page control: the two lists share it.
    void resizeForPageHeight(int pageControlHeight);


    QLabel* lblDelisted;
    QListWidget* lstDelisted;
    QPushButton* btnDelete;
    QPushButton* btnCombine;
    QPushButton* btnSelectAll;
    QLabel* lblRecentList;
    QListWidget* lstRecentIssues;
    QLabel* lblAddedWithin;
    QSpinBox* spnRecentDays;
    QLabel* lblRecentDays;

    // The portfolio on show, whose first holding of a deleted share leaves it.
    void setPortfolioHook(PortfolioHook* portfolio) { portfolio_ = portfolio; }

  public slots:
    // Refills the delisted list from the store when its delisted shares changed, as after a
    // load or an update; Delete and Combine then start disabled.
    void fillDelistedList();
    // Shows the delisted count in its label and enables Select All when there is any.
    void showDelistedCount();
    // Rebuilds the recent issues list and its label.
    void updateRecentIssues();
    // Enables Delete, Combine and Select All by the document and this page's selection.
    void updateCommands();

    void btnDeleteClick();
    void btnCombineClick();
    void btnSelectAllClick();
    void lstDelistedClick();
    void lstRecentIssuesClick();
    void spnRecentDaysChange();

  private:
    void createControls();
    void connectHandlers();
    // The item of the share list that a selection of the name leaves selected, if any.
    std::optional<std::string> allSharesItemFor(const std::string& name) const;

    ProgramDocument& document_;
    PortfolioHook* portfolio_ = nullptr;
    std::vector<std::string> delistedNames_; // what lstDelisted lists, in list order
};

} // namespace sv
