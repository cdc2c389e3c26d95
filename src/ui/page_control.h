#pragma once

#include <QStackedWidget>
#include <QWidget>

namespace sv {

class PageTabs;

// A tabbed page container whose tabs wrap onto several rows when they do not fit the width,
// so every caption stays whole in a narrow column (QTabWidget would scroll or clip them).
// Captions use '&&' for a literal ampersand, as Qt's mnemonics do.
class PageControl final : public QWidget {
    Q_OBJECT
  public:
    explicit PageControl(QWidget* parent = nullptr);

    int addPage(QWidget* page, const QString& caption);
    int count() const { return stack_->count(); }
    int currentIndex() const { return stack_->currentIndex(); }
    QWidget* page(int index) const { return stack_->widget(index); }
    QWidget* currentPage() const { return stack_->currentWidget(); }
    void setCurrentIndex(int index);
    // The height the pages have at the control's present size, below the rows of tabs.
    int pageHeight() const;
    // The area that holds the tabs, for hint-mode clicks.
    QWidget* tabArea() const;
    // The page whose tab is at the point of the tab area, or -1.
    int tabAt(QPoint point) const;
    // Where the page's tab lies in the tab area.
    QRect tabRect(int index) const;

  signals:
    void currentChanged(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutPages();

    PageTabs* tabs_;
    QStackedWidget* stack_;
};

} // namespace sv
