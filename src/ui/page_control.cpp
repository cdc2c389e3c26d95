/*
 * Shows one page at a time below rows of tabs. The stack holds the current index: a click or arrow
 * key on the tabs calls the owner's setCurrentIndex, and the stack's change signal then updates
 * the tabs and is passed on as the control's own. Adding a page or resizing lays the tabs out
 * again, and painting and hit testing read the rectangles kept from that layout. A caption and its
 * page share one index, so both lists must grow together.
 */
#include "page_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

#include <algorithm>

namespace sv {

// The tab rows of a PageControl: lays tabs out left to right, wrapping to a new row when
// the next tab would pass the right edge, and paints them with the style's tab shapes.
class PageTabs final : public QWidget {
  public:
    explicit PageTabs(PageControl* owner) : QWidget(owner), owner_(owner) {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        // The tabs take the focus like a tab bar's, so the keyboard reaches every page.
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Pages"));
    }

    QStringList captions;
    // Follows the stack's index through its change signal; -1 until there is a page.
    int current = -1;

    // Lays the tabs out for the width and returns the height of all rows.
    int layoutFor(int width) {
        rects_.clear();
        const QFontMetrics metrics(font());
        const int rowHeight = metrics.height() + 9;
        QList<int> widths;
        // Measured with "&&" as the single "&" that is drawn, or such tabs would come out too
        // wide.
        for (const QString& caption : captions)
            widths.append(metrics.horizontalAdvance(QString(caption).replace("&&", "&")) + 16);
        int x = 0, row = 0;
        for (const int w : widths) {
            // In a width of 200, tabs of 90, 80 and 60 end at 90 and 170; the third would reach
            // 230, so it starts row 1. Testing x > 0 keeps a tab wider than the control from
            // leaving an empty row before it.
            if (x > 0 && x + w > width) {
                x = 0;
                ++row;
            }
            rects_.append(QRect(x, row * rowHeight, w, rowHeight));
            x += w;
        }
        // Without captions this is still the height of one row.
        return (row + 1) * rowHeight;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        for (int i = 0; i < rects_.size(); ++i) {
            QStyleOptionTab option;
            option.initFrom(this);
            option.rect = rects_[i];
            option.text = captions[i];
            option.shape = QTabBar::RoundedNorth;
            option.position = QStyleOptionTab::Middle;
            option.state.setFlag(QStyle::State_Selected, i == current);
            option.state.setFlag(QStyle::State_MouseOver, i == hovered_);
            option.state.setFlag(QStyle::State_HasFocus, i == current && hasFocus());
            // The shape from the style, the caption drawn whole (the style would elide it).
            painter.drawControl(QStyle::CE_TabBarTabShape, option);
            painter.drawItemText(rects_[i], Qt::AlignCenter | Qt::TextShowMnemonic, palette(), true,
                                 captions[i]);
            if (i == current && hasFocus()) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                focus.rect = rects_[i].adjusted(3, 3, -3, -3);
                painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
            }
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        if (step == 0 || captions.isEmpty()) {
            // The base class ignores the key, so it can travel on to the parents.
            QWidget::keyPressEvent(event);
            return;
        }
        const int count = static_cast<int>(captions.size());
        // Adding count keeps the remainder from going negative: with 4 pages, Left on the first
        // gives (0 - 1 + 4) % 4 = 3, the last.
        owner_->setCurrentIndex((current + step + count) % count);
    }
    void mousePressEvent(QMouseEvent* event) override {
        const int index = tabAt(event->position().toPoint());
        if (index < 0 || event->button() != Qt::LeftButton) return;
        owner_->setCurrentIndex(index);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int index = tabAt(event->position().toPoint());
        if (index != hovered_) {
            hovered_ = index;
            update();
        }
    }
    void leaveEvent(QEvent*) override {
        hovered_ = -1;
        update();
    }

  public:
    // An index out of range gives a null rectangle.
    QRect tabRect(int index) const { return rects_.value(index); }
    int tabAt(QPoint point) const {
        for (int i = 0; i < rects_.size(); ++i)
            if (rects_[i].contains(point)) return i;
        return -1;
    }

  private:
    PageControl* owner_;
    QList<QRect> rects_;
    int hovered_ = -1;
};

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), tabs_(new PageTabs(this)), stack_(new QStackedWidget(this)) {
    stack_->setFrameShape(QFrame::StyledPanel);
    // The pages are opaque: widened, they lie over the controls beside them.
    stack_->setAutoFillBackground(true);
    // Connected before any page exists, because the first page added becomes current at once and
    // the tabs must hear of it.
    connect(stack_, &QStackedWidget::currentChanged, this, [this](int index) {
        tabs_->current = index;
        tabs_->update();
        emit currentChanged(index);
    });
}

int PageControl::addPage(QWidget* page, const QString& caption) {
    // Appended before the page joins the stack, so the caption is there when the first page's
    // change signal arrives.
    tabs_->captions.append(caption);
    const int index = stack_->addWidget(page);
    layoutPages();
    return index;
}

void PageControl::setCurrentIndex(int index) {
    stack_->setCurrentIndex(index);
}

QWidget* PageControl::tabArea() const {
    return tabs_;
}

int PageControl::tabAt(QPoint point) const {
    return tabs_->tabAt(point);
}

QRect PageControl::tabRect(int index) const {
    return tabs_->tabRect(index);
}

int PageControl::pageHeight() const {
    // Must match the stack height set in layoutPages: at height 400 with tab rows 50 high, 351.
    // The call also refreshes the tab rectangles for the present width.
    return height() - tabs_->layoutFor(width()) + 1;
}

void PageControl::resizeEvent(QResizeEvent*) {
    layoutPages();
}

void PageControl::layoutPages() {
    const int tabHeight = tabs_->layoutFor(width());
    tabs_->setGeometry(0, 0, width(), tabHeight);
    // The stack starts one pixel up, over the tabs' bottom edge, and gains that pixel in height.
    // Created after the tabs, it is drawn above them.
    stack_->setGeometry(0, tabHeight - 1, width(), height() - tabHeight + 1);
    tabs_->update();
}

} // namespace sv
