// Every help context the window's controls carry opens a page: its own, or its group's.
#include "app/help_viewer.h"
#include "backtest/ui/backtest_help_topics.h"
#include "backtest/ui/backtest_page.h"
#include "support/main_window_fixture.h"
#include "ui/help_topic.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace sv::testing {
namespace {

constexpr int FallbackRange = 20;

int pageNumber(const QUrl& url) {
    bool number = false;
    const int page = url.fileName().section(QLatin1Char('.'), 0, 0).toInt(&number);
    return number ? page : -1;
}

// Every help context under the widget, with a control that carries it.
void collectTopics(QWidget* widget, QMap<int, QString>& topics) {
    const QVariant topic = widget->property("helpTopic");
    if (topic.isValid() && !topics.contains(topic.toInt()))
        topics.insert(topic.toInt(), widget->objectName());
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        collectTopics(child, topics);
}

TEST(HelpTopicNumbers, EveryFixedHelpContextHasItsOwnPage) {
    // The window, its command buttons and groups, the pages, the portfolio's controls and its
    // export dialog, the graph and the price strip, the Backtest page and its map.
    const int contexts[] = {40,  50,  60,  70,  80,  150,           160,           180,
                            260, 340, 390, 400, 405, 407,           410,           420,
                            422, 425, 430, 520, 620, BacktestTopic, ProfitMapTopic};
    for (int context : contexts) {
        EXPECT_EQ(HelpViewer::topicUrl(context),
                  QUrl(QStringLiteral("qrc:/help/%1.html").arg(context)))
            << context;
        EXPECT_FALSE(HelpViewer::topicHtml(context).isEmpty()) << context;
    }
}

TEST(HelpTopicNumbers, AContextWithoutAPageOpensItsGroupsPageOrTheWindows) {
    const struct {
        int context;
        int page;
    } cases[] = {{187, 187}, {191, 190}, {208, 190}, {209, 190},
                 {210, 40},  {399, 390}, {0, 40},    {-5, 40}};
    for (const auto& c : cases)
        EXPECT_EQ(pageNumber(HelpViewer::topicUrl(c.context)), c.page) << c.context;
}

class WindowTopicsTest : public MainWindowTest {};

TEST_F(WindowTopicsTest, EveryControlsContextOpensItsOwnOrItsGroupsPage) {
    writePrices({"ACME", "BETA", "OLDCO"}, 1);
    MainWindow& form = open();
    QMap<int, QString> topics;
    collectTopics(&form, topics);
    // The Backtest page as the window will hold it, whether or not it holds it yet.
    BacktestPage backtest(form.document(), prompts);
    collectTopics(&backtest, topics);
    ASSERT_GT(topics.size(), 30);
    for (auto it = topics.cbegin(); it != topics.cend(); ++it) {
        const int page = pageNumber(HelpViewer::topicUrl(it.key()));
        EXPECT_TRUE(it.key() == page || (page < it.key() && page > it.key() - FallbackRange))
            << it.value().toStdString() << " has context " << it.key() << " but opens page "
            << page;
    }
}

} // namespace
} // namespace sv::testing
