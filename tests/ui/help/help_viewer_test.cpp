// The help window as the user finds things in it: Help opens Getting started beside the
// contents, Back and Forward retrace the pages, the index and the search box find topics,
// and a link in a pop-up topic opens its topic.
#include "app/help_browser.h"
#include "app/help_search.h"
#include "app/help_viewer.h"
#include "support/main_window_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWhatsThis>
#include <QWhatsThisClickedEvent>

#include <gtest/gtest.h>

namespace sv::testing {
namespace {

QUrl page(const char* name) {
    return HelpBrowser::pageUrl(QString::fromLatin1(name));
}

// Clicks the link whose text the browser shows, as the user would.
void clickLink(QTextBrowser* browser, const QString& text) {
    QTextCursor link = browser->document()->find(text);
    ASSERT_FALSE(link.isNull()) << text.toStdString();
    link.setPosition(link.selectionStart() + 1);
    browser->setTextCursor(link);
    browser->ensureCursorVisible();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(link).center());
}

class HelpWindowTest : public MainWindowTest {
  protected:
    HelpViewer* openHelp() {
        writePrices({"ACME", "BETA"});
        MainWindow& form = open();
        QTest::mouseClick(form.helpButton(), Qt::LeftButton);
        return form.helpViewer();
    }
};

TEST_F(HelpWindowTest, HelpOpensGettingStartedBesideTheContents) {
    HelpViewer* help = openHelp();
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->browser()->source(), page("getting-started.html"));
    EXPECT_TRUE(help->windowTitle().contains(QStringLiteral("Getting started")))
        << help->windowTitle().toStdString();
    EXPECT_TRUE(help->contentsPane()->isVisible());
    EXPECT_EQ(help->contentsPane()->source(), page("contents.html"));
    // The contents' links open in the page pane, the contents stay.
    clickLink(help->contentsPane(), QStringLiteral("Update every evening"));
    EXPECT_EQ(help->browser()->source(), page("task-update.html"));
    EXPECT_EQ(help->contentsPane()->source(), page("contents.html"));
}

TEST_F(HelpWindowTest, BackAndForwardRetraceThePagesRead) {
    HelpViewer* help = openHelp();
    EXPECT_FALSE(help->backButton()->isEnabled());
    clickLink(help->browser(), QStringLiteral("Find shares whose averages just crossed"));
    ASSERT_EQ(help->browser()->source(), page("task-crossovers.html"));
    clickLink(help->browser(), QStringLiteral("Moving averages and crossovers"));
    ASSERT_EQ(help->browser()->source(), page("concept-averages.html"));
    ASSERT_TRUE(help->backButton()->isEnabled());
    QTest::mouseClick(help->backButton(), Qt::LeftButton);
    EXPECT_EQ(help->browser()->source(), page("task-crossovers.html"));
    QTest::mouseClick(help->backButton(), Qt::LeftButton);
    EXPECT_EQ(help->browser()->source(), page("getting-started.html"));
    EXPECT_FALSE(help->backButton()->isEnabled());
    ASSERT_TRUE(help->forwardButton()->isEnabled());
    QTest::mouseClick(help->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(help->browser()->source(), page("task-crossovers.html"));
}

TEST_F(HelpWindowTest, TheIndexButtonAndTheSearchBoxFindTopics) {
    HelpViewer* help = openHelp();
    QTest::mouseClick(help->findChild<QToolButton*>(QStringLiteral("helpIndex")), Qt::LeftButton);
    EXPECT_EQ(help->browser()->source(), page("index.html"));

    QTest::keyClicks(help->searchBox(), QStringLiteral("margin call"));
    QTest::keyClick(help->searchBox(), Qt::Key_Return);
    EXPECT_EQ(help->browser()->source().scheme(), QStringLiteral("help-search"));
    const QString found = help->browser()->toPlainText();
    EXPECT_TRUE(found.contains(QStringLiteral("Spread bets, IMR and margin calls")))
        << found.toStdString();
    // Back returns from the results as from any page.
    QTest::mouseClick(help->backButton(), Qt::LeftButton);
    EXPECT_EQ(help->browser()->source(), page("index.html"));

    help->searchBox()->setText(QStringLiteral("xylophone"));
    QTest::keyClick(help->searchBox(), Qt::Key_Return);
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("No topic holds")));
}

TEST(HelpSearch, FindsTheTopicThatExplainsATermFirstOrNearly) {
    const struct {
        const char* query;
        const char* topic; // among the first three hits
    } cases[] = {
        {"threshold scope", "concept-penny-shares.html"},
        {"combine", "task-delisted.html"},
        {"proxy", "task-server-proxy.html"},
        {"IMR", "concept-spread-bets.html"},
        {"Quarter pennies", "concept-prices.html"},
        {"out of sample", "task-optimise.html"},
        {"Export as PDF", "task-portfolio-print.html"},
    };
    for (const auto& c : cases) {
        const QList<HelpSearchHit> hits = searchHelp(QString::fromLatin1(c.query));
        QStringList first;
        for (qsizetype i = 0; i < std::min<qsizetype>(3, hits.size()); ++i)
            first.append(hits[i].url.fileName());
        EXPECT_TRUE(first.contains(QString::fromLatin1(c.topic)))
            << c.query << ": " << first.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_TRUE(searchHelp(QStringLiteral("   ")).isEmpty());
    for (const HelpSearchHit& hit : searchHelp(QStringLiteral("portfolio")))
        EXPECT_NE(hit.url.fileName(), QStringLiteral("index.html")) << "the index is no answer";
}

// The pop-up sends the control the event below when its link is clicked.
TEST_F(HelpWindowTest, ALinkInAPopupTopicOpensItsTopicInTheHelpWindow) {
    writePrices({"ACME", "BETA"});
    MainWindow& form = open();
    QWidget* control = form.scopeBox();
    HelpViewer::showPopupTopic(60, control->mapToGlobal(QPoint(2, 2)), control);
    QWhatsThisClickedEvent click(QStringLiteral("concept-penny-shares.html#scopes"));
    EXPECT_TRUE(QCoreApplication::sendEvent(control, &click));
    ASSERT_TRUE(form.helpViewer()->isVisible());
    EXPECT_EQ(form.helpViewer()->browser()->source(), page("concept-penny-shares.html#scopes"));
    QWhatsThis::hideText();
}

// The help window is not on screen at start-up: it is made once the main window has painted,
// from the work that paint queued, and a link clicked before that still finds one.
TEST_F(HelpWindowTest, TheHelpWindowIsMadeAfterTheMainWindowsFirstPaint) {
    writePrices({"ACME", "BETA"});
    MainWindow& form = open();
    EXPECT_EQ(form.findChild<HelpViewer*>(), nullptr) << "made before the first paint";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int waited = 0; !form.findChild<HelpViewer*>() && waited < 2000; waited += 10)
        QTest::qWait(10);
    ASSERT_NE(form.findChild<HelpViewer*>(), nullptr);
    EXPECT_EQ(form.findChildren<HelpViewer*>().size(), 1);
    EXPECT_EQ(form.helpViewer(), form.findChild<HelpViewer*>());
}

} // namespace
} // namespace sv::testing
