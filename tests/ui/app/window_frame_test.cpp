// The frame around the pages: hint mode on the window itself, placement on the screen, the
// settings that go together, texts shown whole, and the keyboard.
#include "analysis/ui/movers_page.h"
#include "chart/ui/graph_legend.h"
#include "portfolio/portfolio_grid.h"
#include "portfolio/ui/portfolio_chooser.h"
#include "portfolio/ui/portfolio_page.h"
#include "portfolio/ui/portfolio_view.h"
#include "support/main_window_fixture.h"
#include "ui/help_topic.h"
#include "ui/hint_mode.h"
#include "ui/page_control.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextBrowser>
#include <QWhatsThis>

#include <algorithm>

namespace sv {
namespace {

using testing::MainWindowTest;
using testing::storedSettings;
using testing::storeSettings;

// Returns the width the text needs in the widget's font.
int textWidth(const QWidget* widget, const QString& text) {
    return widget->fontMetrics().horizontalAdvance(text);
}

TEST_F(MainWindowTest, HintModeOnTheWindowBackgroundShowsTheWindowsTopic) {
    writePrices({"ALPHA", "BETA"});
    MainWindow& form = open();
    // The first argument of the signal is the topic number. The third is true when the full topic
    // opens in the help window and false when a short text pops up.
    QSignalSpy shown(&form.hintMode(), &HintMode::helpShown);
    QTest::mouseClick(form.hintButton(), Qt::LeftButton);
    // Between the button row and the graph title: no control there.
    ASSERT_EQ(form.childAt(370, 8), nullptr);
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(370, 8));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown[0][0].toInt(), 40);
    // Takes the pop-up off the screen before the next click.
    QWhatsThis::hideText();

    // A press on the share already selected shows that list's topic too.
    ShareList* list = form.shareList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(0).center());
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(shown[1][0].toInt(), 80);
    QWhatsThis::hideText();
    // A second click on the hint button leaves hint mode.
    QTest::mouseClick(form.hintButton(), Qt::LeftButton);
}

// Hint mode stops a command however the keyboard reaches it (a mnemonic, a shortcut, Space
// or Enter on a focused button, Delete or Ctrl+C on a focused list, Enter or Delete in the
// portfolio chooser, the menu key, a right click) and shows the control's topic instead, as
// a click does.
TEST_F(MainWindowTest, HintModeStopsEveryCommandTheKeyboardOrAMenuGivesAndShowsItsTopic) {
    // The set-up gives the commands something to change: a holding for Remove and an unsaved price
    // for Save and Undo. Without these the buttons could be disabled, and a command that slipped
    // through hint mode would leave no trace.
    writePrices({"ACME", "ZED"});
    MainWindow& form = open();
    QApplication::setActiveWindow(&form);
    PortfolioPage* portfolio = form.portfolioPage();
    ShareList* shares = form.shareList();
    QTest::mouseClick(shares->viewport(), Qt::LeftButton, {}, shares->rowRect(1).center());
    QTest::mouseClick(portfolio->addButton(), Qt::LeftButton);
    ASSERT_EQ(portfolio->grid().holdingCount(), 1);
    ASSERT_TRUE(portfolio->removeButton()->isEnabled());
    form.document().correctPrice(nameSlot("ZED"), 3, 99);
    ASSERT_TRUE(form.saveButton()->isEnabled());
    // Two snapshots: the file still has the old price for ZED, while the store in memory has 99. A
    // save would change the first, an undo the second.
    const auto savedFile = testing::readBytes(folder / "stockvane.dat");
    const PriceStore unsaved = form.state().store;

    QSignalSpy shown(&form.hintMode(), &HintMode::helpShown);
    QTest::mouseClick(form.hintButton(), Qt::LeftButton);
    // A known text, so that a copy which got through would show as a change of the clipboard.
    QApplication::clipboard()->setText("unchanged");
    const struct {
        const char* keys;
        QWidget* focus; // the control the keys are typed on
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* topicOf; // the control whose topic shows
    } cases[] = {
        {"Alt+E", shares, Qt::Key_E, Qt::AltModifier, form.exitButton()},
        {"Alt+S", shares, Qt::Key_S, Qt::AltModifier, form.saveButton()},
        {"Ctrl+S", shares, Qt::Key_S, Qt::ControlModifier, form.saveButton()},
        {"Alt+N", shares, Qt::Key_N, Qt::AltModifier, form.undoButton()},
        {"Alt+U", shares, Qt::Key_U, Qt::AltModifier, form.updateButton()},
        {"Alt+A", shares, Qt::Key_A, Qt::AltModifier, portfolio->addButton()},
        {"Alt+R", shares, Qt::Key_R, Qt::AltModifier, portfolio->removeButton()},
        {"Ctrl+A", shares, Qt::Key_A, Qt::ControlModifier, shares},
        {"Ctrl+C", shares, Qt::Key_C, Qt::ControlModifier, shares},
        {"Space on Undo", form.undoButton(), Qt::Key_Space, {}, form.undoButton()},
        {"Enter on Save", form.saveButton(), Qt::Key_Return, {}, form.saveButton()},
        {"Space on Remove",
         portfolio->removeButton(),
         Qt::Key_Space,
         {},
         portfolio->removeButton()},
        {"Delete on the grid",
         portfolio->portfolioView(),
         Qt::Key_Delete,
         {},
         portfolio->portfolioView()},
        {"Enter in the portfolio chooser",
         portfolio->portfolioChooser(),
         Qt::Key_Return,
         {},
         portfolio->portfolioChooser()},
        {"Delete in the portfolio chooser",
         portfolio->portfolioChooser(),
         Qt::Key_Delete,
         {},
         portfolio->portfolioChooser()},
    };
    for (const auto& c : cases) {
        c.focus->setFocus();
        // The key goes to whichever widget has the focus, so a control that refused it would make
        // the case test something else.
        ASSERT_EQ(QApplication::focusWidget(), c.focus) << c.keys;
        const qsizetype before = shown.count();
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        QTest::qWait(150); // a mnemonic clicks its button after a moment
        // One more than before: a key that showed its topic twice, as both a shortcut and a key
        // press, would fail here as surely as one that showed none.
        ASSERT_EQ(shown.count(), before + 1) << c.keys;
        EXPECT_EQ(shown.last()[0].toInt(), helpTopic(c.topicOf)) << c.keys;
        // False means the short text in a pop-up, as for a click on a control, and not the help
        // window.
        EXPECT_FALSE(shown.last()[2].toBool()) << c.keys;
        QWhatsThis::hideText();
        EXPECT_TRUE(form.isVisible()) << c.keys;
        // From here on, the traces a command could leave: Exit would hide the window, Add or
        // Remove would change the count of 1, Save would disable its button and rewrite the file,
        // and Undo would put back the old price.
        EXPECT_EQ(portfolio->grid().holdingCount(), 1) << c.keys;
        EXPECT_TRUE(form.saveButton()->isEnabled()) << c.keys;
        EXPECT_EQ(form.state().store.priceRows, unsaved.priceRows) << c.keys;
        EXPECT_EQ(testing::readBytes(folder / "stockvane.dat"), savedFile) << c.keys;
        // Looked up afresh for each case, since a command could have created a dialog. Hidden
        // dialogs may exist, so what counts is whether one is visible.
        const auto dialogs = form.findChildren<QDialog*>();
        EXPECT_TRUE(std::none_of(dialogs.begin(), dialogs.end(), [](QDialog* d) {
            return d->isVisible();
        })) << c.keys;
        EXPECT_TRUE(prompts.messages.isEmpty()) << c.keys;
        EXPECT_EQ(QApplication::clipboard()->text(), "unchanged") << c.keys;
    }

    // The share list's menu: neither the menu key nor a right click opens it.
    shares->setFocus();
    const QPoint at = shares->rowRect(1).center();
    // The menu key sends its event to the list, which has the focus. A right click sends it to the
    // viewport under the pointer, between a press and a release. Those three mouse events together
    // must still show the topic just once.
    for (const auto reason : {QContextMenuEvent::Keyboard, QContextMenuEvent::Mouse}) {
        const qsizetype before = shown.count();
        if (reason == QContextMenuEvent::Mouse)
            QTest::mousePress(shares->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent menuKey(reason, at, shares->viewport()->mapToGlobal(at));
        QApplication::sendEvent(reason == QContextMenuEvent::Mouse ? shares->viewport() : shares,
                                &menuKey);
        if (reason == QContextMenuEvent::Mouse)
            QTest::mouseRelease(shares->viewport(), Qt::RightButton, {}, at);
        EXPECT_FALSE(form.shareMenu()->isVisible()) << reason;
        ASSERT_EQ(shown.count(), before + 1) << reason;
        EXPECT_EQ(shown.last()[0].toInt(), 80) << reason;
        QWhatsThis::hideText();
    }

    // Out of hint mode the same keys act: the test's keys take the user's path.
    QTest::mouseClick(form.hintButton(), Qt::LeftButton);
    // Alt+R is one of the cases above, sent the same way. Now it takes the holding count from 1 to
    // 0, which proves that hint mode, and not a key that never arrived, kept the count at 1
    // before.
    shares->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QTest::qWait(150);
    EXPECT_EQ(portfolio->grid().holdingCount(), 0);
}

// A tab pressed in hint mode opens its own page's topic, not that of the page showing.
TEST_F(MainWindowTest, HintModeOnAPageTabOpensThatPagesTopic) {
    writePrices({"ACME"});
    MainWindow& form = open();
    QSignalSpy shown(&form.hintMode(), &HintMode::helpShown);
    QTest::mouseClick(form.hintButton(), Qt::LeftButton);
    PageControl* pages = form.pageTabs();
    QWidget* tabs = pages->tabArea();
    // Indexed by page, so topics[5], which is 520, belongs to the last tab.
    const int topics[] = {180, 260, 340, 390, 430, 520};
    // The order jumps about, so that from the second press on, the tab pressed is never that of
    // the page showing, and a topic taken from the old page would be noticed.
    for (const int page : {0, 5, 1, 4, 2, 3}) {
        // An x of -1 means not found yet, and both loops stop once it is set. The scan goes row by
        // row from the top left to the first pixel that belongs to the tab, then moves 4 pixels in
        // from its edge.
        QPoint at(-1, -1);
        for (int y = 0; y < tabs->height() && at.x() < 0; ++y)
            for (int x = 0; x < tabs->width() && at.x() < 0; ++x)
                if (pages->tabAt({x, y}) == page) at = QPoint(x + 4, y + 4);
        ASSERT_GE(at.x(), 0) << page;
        // The move inwards must not have left the tab, or the click would land on a neighbour.
        ASSERT_EQ(pages->tabAt(at), page);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, at);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last()[0].toInt(), topics[page]) << page;
        EXPECT_TRUE(shown.last()[2].toBool()) << "the full topic, in the help window";
        EXPECT_EQ(pages->currentIndex(), page) << "the page still changes";
    }
    // The tab presses opened the help window, so it is closed before hint mode is left.
    form.helpViewer()->close();
    QTest::mouseClick(form.hintButton(), Qt::LeftButton);
}

TEST_F(MainWindowTest, ARestoredSizeLargerThanTheScreenIsClampedAndCentred) {
    writePrices({"A"});
    // The xy value packs two numbers into one: 4000 in the low 16 bits and 3000 in the high 16
    // bits.
    storeSettings({{"defaults", 2416532536u}, {"flags", 224u}, {"xy", 4000u + 3000u * 65536u}});
    MainWindow& form = open();
    // The available area leaves out what the desktop keeps for itself, such as a task bar. The
    // frame geometry compared with it includes the title bar and borders, so these must fit as
    // well.
    const QRect area = form.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(form.frameGeometry()))
        << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
        << form.frameGeometry().width() << "x" << form.frameGeometry().height() << " in "
        << area.width() << "x" << area.height() << " geometry " << form.geometry().x() << ","
        << form.geometry().y() << " " << form.width() << "x" << form.height();
    // The Manhattan length adds the horizontal and vertical distances. Two pixels leave room for
    // one pixel of rounding each way when odd sizes are halved.
    EXPECT_LE((form.frameGeometry().center() - area.center()).manhattanLength(), 2);
}

TEST_F(MainWindowTest, TheWindowOpensCentredOnTheScreen) {
    writePrices({"A"});
    MainWindow& form = open();
    const QRect area = form.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(form.frameGeometry()));
    EXPECT_LE((form.frameGeometry().center() - area.center()).manhattanLength(), 2);
}

TEST_F(MainWindowTest, ColoursWithoutTheThreeMainValuesAreNotApplied) {
    writePrices({"A"});
    storeSettings({{"defaults", 2416532536u},
                   {"xy", 800u + 450u * 65536u},
                   {"colours", encodeColours(ColoursSetting{12, 60, 24, 20})}});
    MainWindow& form = open();
    // 50 is not among the four stored numbers, so the stored set was passed over.
    EXPECT_EQ(form.thresholdSpin()->value(), 50);
    EXPECT_EQ(form.legend()->averageColour1(), QColor(255, 0, 0));
    EXPECT_EQ(form.findChild<QSpinBox*>("highLowMonthsSpin")->value(), 12);
}

TEST_F(MainWindowTest, TheFramesTextsShowWhole) {
    writePrices({"A"});
    MainWindow& form = open();
    form.thresholdSpin()->setValue(100);
    const QLineEdit* threshold = form.thresholdSpin()->findChild<QLineEdit*>();
    // Four pixels are held back because the edit does not give its full width to the text: a text
    // 20 pixels wide needs an edit of at least 24.
    EXPECT_GE(threshold->width() - 4, textWidth(threshold, "100"));

    form.scopeBox()->setCurrentIndex(3);
    // The style decides how much of the box is left for text beside the arrow and frame, so it is
    // asked for the edit field's rectangle. The option carries the box's size and font to it.
    QStyleOptionComboBox option;
    option.initFrom(form.scopeBox());
    option.editable = false;
    const QRect text = form.scopeBox()->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, form.scopeBox());
    EXPECT_GE(text.width(), textWidth(form.scopeBox(), form.scopeBox()->currentText()))
        << form.scopeBox()->currentText().toStdString();

    for (auto* picker : {form.moversPage()->fromPicker(), form.moversPage()->toPicker()}) {
        // The widest short date in use: a four-digit year, as in the United Kingdom.
        picker->setDisplayFormat(
            QLocale(QLocale::English, QLocale::UnitedKingdom).dateFormat(QLocale::ShortFormat));
        // Day and month both have two digits, so the text reaches its full ten characters,
        // 28/12/2026.
        picker->setDate(QDate(2026, 12, 28));
        const QLineEdit* edit = picker->findChild<QLineEdit*>();
        EXPECT_GE(edit->width() - 4, textWidth(edit, edit->text())) << edit->text().toStdString();
    }
}

TEST_F(MainWindowTest, KeysReachHelpSaveCopyAndThePages) {
    writePrices({"ACME", "ZED"});
    MainWindow& form = open();
    QApplication::setActiveWindow(&form);

    // F1 is sent to the window, yet the topic comes from the control with the focus, here the
    // threshold with topic 60.
    form.thresholdSpin()->setFocus();
    QTest::keyClick(&form, Qt::Key_F1);
    ASSERT_TRUE(form.helpViewer()->isVisible());
    EXPECT_TRUE(form.helpViewer()->findChild<QTextBrowser*>()->source().toString().contains("60"))
        << form.helpViewer()->findChild<QTextBrowser*>()->source().toString().toStdString();
    form.helpViewer()->close();
    // Closing the help window may leave no window active, and shortcuts such as Ctrl+S work in the
    // active window.
    QApplication::setActiveWindow(&form);

    form.document().correctPrice(nameSlot("ACME"), 3, 99);
    ASSERT_TRUE(form.saveButton()->isEnabled());
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(form.saveButton()->isEnabled());
    // Read back from the disk, since a disabled Save button alone would not prove that the price
    // was written. Row 0 is ACME and 3 is the day corrected above.
    EXPECT_EQ(readPricesFile(folder / "stockvane.dat")->priceRows[0][3], 99);

    form.shareList()->setFocus();
    // Moves from the category average in row 0 to ACME in row 1.
    QTest::keyClick(form.shareList(), Qt::Key_Down);
    QApplication::clipboard()->setText("unchanged");
    QTest::keyClick(form.shareList(), Qt::Key_C, Qt::ControlModifier);
    // The list's own text is padded with spaces to nine characters; the copied name is not.
    EXPECT_EQ(QApplication::clipboard()->text(), "ACME");

    const int page = form.pageTabs()->currentIndex();
    QTest::keyClick(&form, Qt::Key_Tab, Qt::ControlModifier);
    // The remainder makes the last page lead back to the first: from page 5, (5 + 1) % 6 is 0.
    EXPECT_EQ(form.pageTabs()->currentIndex(), (page + 1) % 6);
    QTest::keyClick(&form, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.pageTabs()->currentIndex(), page);

    QWidget* tabs = form.pageTabs()->tabArea();
    // The policy is a set of flags, so the Tab flag is masked out and compared; the tabs may
    // accept focus by click too.
    EXPECT_EQ(tabs->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(form.pageTabs()->currentIndex(), (page + 1) % 6);
}

TEST_F(MainWindowTest, ScreenReadersNameFieldsByTheirLabels) {
    writePrices({"A"});
    MainWindow& form = open();
    const std::pair<QWidget*, const char*> fields[] = {{form.scopeBox(), "Scope"},
                                                       {form.thresholdSpin(), "Threshold:"},
                                                       {form.searchEdit(), "Search"}};
    for (const auto& [field, label] : fields) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(accessible, nullptr);
        QStringList labels;
        // Each relation pairs another object with flags that say what it is to this field. Those
        // flagged as a label give the name a screen reader speaks.
        for (const auto& [other, relation] : accessible->relations(QAccessible::AllRelations))
            if (relation & QAccessible::Label) labels << other->text(QAccessible::Name);
        // Comparing whole lists also fails a field with no label or with two.
        EXPECT_EQ(labels, QStringList{label});
    }
}

TEST_F(MainWindowTest, ServerSettingsOpenFromTheHelpMenuTheKeyAndAltPress) {
    writePrices({"A"});
    MainWindow& form = open();
    QApplication::setActiveWindow(&form);
    // Counts the dialogs that are direct children of the window, open or not. The window may own
    // some already, so the checks below look at the growth and not the total.
    const auto dialogs = [&] {
        return form.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly).size();
    };
    const qsizetype before = dialogs();

    // A right click reaches a widget as a context menu event.
    const QPoint at = form.helpButton()->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, form.helpButton()->mapToGlobal(at));
    QApplication::sendEvent(form.helpButton(), &rightClick);
    // Looked up after the event, which is handled before sendEvent returns, so the menu exists by
    // now even if the right click created it.
    auto* menu = form.helpButton()->findChild<QMenu*>("HelpMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible()) << "a right click on Help opens its menu";
    EXPECT_TRUE(menu->actions().contains(form.serverSettingsAction()));
    // An open menu takes the keyboard, so it is hidden before the key press.
    menu->hide();

    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs(), before + 1);
    QTest::mouseClick(form.helpButton(), Qt::LeftButton, Qt::AltModifier);
    // The count rises again because each opening adds a dialog and the first one is still there.
    EXPECT_EQ(dialogs(), before + 2);
}

} // namespace
} // namespace sv
