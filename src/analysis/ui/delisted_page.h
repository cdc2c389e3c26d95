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

    QList<QListWidget*> shareLists() const { return {lstDelisted_, lstRecentIssues_}; }

    // Follows the height P of the page control: the two lists share it.
    void resizeForPageHeight(int pageControlHeight);
    // Follows the page's width beyond its design width: the lists widen with it.
    void resizeForPageWidth(int extraWidth);


    // The portfolio on show, whose first holding of a deleted share leaves it.
    void setPortfolioHook(PortfolioHook* portfolio) { portfolio_ = portfolio; }

    // The controls, for the tests and the help screenshots.
    QLabel* lblDelisted() const { return lblDelisted_; }
    QListWidget* lstDelisted() const { return lstDelisted_; }
    QPushButton* btnDelete() const { return btnDelete_; }
    QPushButton* btnCombine() const { return btnCombine_; }
    QPushButton* btnSelectAll() const { return btnSelectAll_; }
    QLabel* lblRecentList() const { return lblRecentList_; }
    QListWidget* lstRecentIssues() const { return lstRecentIssues_; }
    QLabel* lblAddedWithin() const { return lblAddedWithin_; }
    QSpinBox* spnRecentDays() const { return spnRecentDays_; }
    QLabel* lblRecentDays() const { return lblRecentDays_; }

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
    std::vector<std::string> delistedNames_; // what lstDelisted_ lists, in list order

    QLabel* lblDelisted_ = nullptr;
    QListWidget* lstDelisted_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnCombine_ = nullptr;
    QPushButton* btnSelectAll_ = nullptr;
    QLabel* lblRecentList_ = nullptr;
    QListWidget* lstRecentIssues_ = nullptr;
    QLabel* lblAddedWithin_ = nullptr;
    QSpinBox* spnRecentDays_ = nullptr;
    QLabel* lblRecentDays_ = nullptr;
};

} // namespace sv
