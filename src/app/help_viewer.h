#pragma once

#include <QDialog>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace sv {

class HelpBrowser;

// The program's own help: HTML topics compiled in as resources. Numbered topics belong to
// controls (a control's help context); named topics form the guide. Full topics open in this
// window, with the contents beside the page, Back and Forward, the index and a search box;
// pop-up topics show in a small tip window whose links open their topic here.
class HelpViewer final : public QDialog {
    Q_OBJECT
  public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Opens the guide at its first page, Getting started, with the contents beside it.
    void showContents();
    // Opens the topic of a control's help context.
    void showTopic(int topic);
    // Opens a page: a resource address, or a file name of the help folder ("index.html").
    void showPage(const QUrl& page);
    // Shows the topic's text in a small tip window at the global position; a link in it
    // opens its topic in the help window of the control's program.
    static void showPopupTopic(int topic, const QPoint& globalPosition, QWidget* over);

    // Returns the resource URL of the topic, falling back to the nearest topic at or below
    // it within twenty numbers (a control's group), else to the window's topic.
    static QUrl topicUrl(int topic);
    static QString topicHtml(int topic);
    // The page Help opens.
    static QUrl startUrl();

    HelpBrowser* browser() const { return browser_; }
    HelpBrowser* contentsPane() const { return contents_; }
    QLineEdit* searchBox() const { return search_; }
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }

  private:
    void createToolBar(QHBoxLayout* bar);
    void search();
    void followPage();
    void present();

    HelpBrowser* browser_;
    HelpBrowser* contents_;
    QLineEdit* search_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* contentsButton_ = nullptr;
    QToolButton* index_ = nullptr;
};

} // namespace sv
