// Update from the market in the Stockvane folder: the window runs its price server itself on
// a free loopback port and stops it when it closes; the server settings offer that market.
#include "app/main_window.h"
#include "demo_market_record.h"
#include "fake_http_server.h"
#include "market/demo_market.h"
#include "market/market_builder.h"
#include "market/market_export.h"
#include "store/packed.h"
#include "store/prices_file.h"
#include "support/fake_prompts.h"
#include "support/temp_folder.h"
#include "update/ui/local_server.h"
#include "update/ui/price_download.h"
#include "update/ui/proxy_dialog.h"
#include "update/ui/proxy_settings.h"
#include "update/ui/update_progress_dialog.h"

#include <QPointer>
#include <QSettings>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>

namespace sv {
namespace {

// Polls for up to 2000 x 10 ms, about 20 seconds, while qWait() keeps the event loop running. The
// condition is tested once more at the end, so it must have no side effects.
template <typename Condition> bool waitFor(Condition condition) {
    for (int i = 0; i < 2000 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

// Signal 0 delivers nothing and just checks that the process exists. A failure other than ESRCH,
// such as lacking permission, still means it exists. An ended child that nobody has waited for
// also counts as running.
bool processRuns(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Recording a market is shared by the whole suite, while each test gets its own folder, prompts
// and window. Tests must leave the shared market and stores unchanged.
class LocalMarketTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        market = std::make_unique<testing::TempFolder>();
        testing::recordDemoMarket(*market / "market.db", 200, 5);
        server::MarketDb db = server::MarketDb::open(*market / "market.db", false).value();
        const auto days = db.days();
        newest = *server::replayToDate(db, days.back().date);
        // The last day has index size - 1, so size - 4 is three market days earlier. The history
        // must have at least four days.
        older = *server::replayToDate(db, days[days.size() - 4].date);
    }
    static void TearDownTestSuite() { market.reset(); }

    void SetUp() override {
        QSettings("Brackenly", "Stockvane").clear();
        QSettings("Brackenly", "Proxy").clear();
    }
    void TearDown() override {
        // The window goes first, so that anything it stores while closing is cleared too and
        // cannot reach the next test.
        window.reset();
        QSettings("Brackenly", "Stockvane").clear();
        QSettings("Brackenly", "Proxy").clear();
    }

    // The Stockvane folder with the market and a prices file three market days behind it.
    MainWindow& open(const std::filesystem::path& tools = SV_BIN_DIR) {
        // A test may call this more than once, and copy_file() fails on an existing file unless
        // told to overwrite. Each call therefore restores a good market and the older prices.
        std::filesystem::copy_file(*market / "market.db", folder / "market.db",
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(savePricesFile(folder.path(), older));
        window =
            std::make_unique<MainWindow>(AppPaths{folder.path(), folder.path(), tools}, prompts);
        window->show();
        return *window;
    }
    // Clicks Update and waits until the button reads Close and the download has ended. The
    // QPointer turns null if the dialog is deleted meanwhile, and the result is then empty, as
    // when no dialog opened. The dialog is left open for the caller.
    QString updateMessage() {
        QTest::mouseClick(window->updateButton(), Qt::LeftButton);
        const QPointer<UpdateProgressDialog> dialog = window->findChild<UpdateProgressDialog*>();
        if (!dialog) return {};
        EXPECT_TRUE(waitFor([&] {
            return !dialog ||
                   (dialog->cancelButton->text() == "&Close" && !dialog->isDownloading());
        }));
        return dialog ? dialog->messageLabel->text() : QString();
    }

    static inline std::unique_ptr<testing::TempFolder> market;
    static inline PriceStore newest;
    static inline PriceStore older;
    testing::TempFolder folder;
    testing::FakePrompts prompts;
    // Declared last, so it is destroyed before the prompts and the folder it works with.
    std::unique_ptr<MainWindow> window;
};

TEST_F(LocalMarketTest, UpdateRunsTheFoldersServerAndStopsItWithTheWindow) {
    // An address that answers nothing: only the window's own server can bring the days.
    setPriceServerAddress("http://127.0.0.1:9");
    MainWindow& form = open();
    EXPECT_EQ(form.runningLocalServer(), nullptr) << "nothing runs before an update needs it";
    EXPECT_TRUE(updateMessage().startsWith("3 market days added"));
    EXPECT_EQ(form.state().store.marketDates, newest.marketDates);
    EXPECT_EQ(form.state().store.priceRows, newest.priceRows);
    ASSERT_TRUE(form.runningLocalServer());
    // The number is copied now because form refers to a window that no longer exists when the
    // process is checked at the end.
    const qint64 pid = form.runningLocalServer()->processId();
    EXPECT_TRUE(processRuns(pid));

    // A second update uses the same server.
    QTest::mouseClick(form.findChild<UpdateProgressDialog*>()->cancelButton, Qt::LeftButton);
    // The old dialog must be gone before the next update, or findChild() could return it with its
    // earlier message.
    ASSERT_TRUE(waitFor([&] { return !form.findChild<UpdateProgressDialog*>(); }));
    EXPECT_EQ(updateMessage(), "Today's closing share prices are not yet available.");
    EXPECT_EQ(form.runningLocalServer()->processId(), pid);

    window->close();
    window.reset();
    // This is checked at once, without waitFor(), so closing the window must itself wait until the
    // server has ended.
    EXPECT_FALSE(processRuns(pid)) << "the server stops when the window closes";
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(LocalMarketTest, ServerSettingsOfferTheFoldersMarketAndTheChoiceHolds) {
    // Listening on port 0 obtains a free port, and closing it again leaves an address where a
    // connection is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    setPriceServerAddress(QStringLiteral("http://127.0.0.1:%1").arg(port));
    MainWindow& form = open();

    form.serverSettingsAction()->trigger();
    auto* dialog = form.findChild<ProxyDialog*>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->localMarketCheck);
    EXPECT_EQ(dialog->localMarketCheck->text(),
              "This computer (market.db in the Stockvane folder)");
    EXPECT_TRUE(dialog->localMarketCheck->isChecked()) << "the folder's market is the default";
    EXPECT_FALSE(dialog->serverEdit->isEnabled());
    QTest::mouseClick(dialog->localMarketCheck, Qt::LeftButton);
    EXPECT_TRUE(dialog->serverEdit->isEnabled());
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_FALSE(localMarketChosen());
    // The refusal proves which way the update went: the folder's own server would have brought
    // three days.
    EXPECT_EQ(updateMessage(),
              "The price server refused the connection. Please try again after checking your "
              "internet connection and firewall.")
        << "the address chosen instead is used";
    EXPECT_EQ(form.runningLocalServer(), nullptr);

    window.reset();
    std::filesystem::remove(folder / "market.db");
    // The window is built directly because open() would copy market.db back into the folder.
    window =
        std::make_unique<MainWindow>(AppPaths{folder.path(), folder.path(), SV_BIN_DIR}, prompts);
    window->serverSettingsAction()->trigger();
    dialog = window->findChild<ProxyDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->localMarketCheck, nullptr) << "no market.db, no such choice";
}

TEST_F(LocalMarketTest, AServerThatCannotStartSaysWhyAndChangesNothing) {
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path& tools)> spoil;
        const char* message;
    } cases[] = {
        {"no server program", [](const std::filesystem::path&) {},
         "The price server program %1/stockvane-priceserver was not found."},
        {"damaged market",
         [this](const std::filesystem::path& tools) {
             // The copy keeps the file's permissions, so the program can still be run. It starts
             // here, and it is the market of 4096 equal bytes that stops it.
             std::filesystem::copy_file(SV_BIN_DIR "/stockvane-priceserver",
                                        tools / "stockvane-priceserver");
             testing::writeBytes(folder / "market.db", std::vector<unsigned char>(4096, 'x'));
         },
         "The price server on this computer could not start: "},
    };
    for (const auto& c : cases) {
        testing::TempFolder tools;
        MainWindow& form = open(tools.path());
        // Spoiling comes after open(), which would otherwise replace the damaged market with a
        // good one. The first case does nothing, as its tools folder is already empty.
        c.spoil(tools.path());
        QTest::mouseClick(form.updateButton(), Qt::LeftButton);
        ASSERT_EQ(prompts.errors.size(), 1) << c.name;
        QString expected = QString::fromLatin1(c.message);
        if (expected.contains("%1"))
            expected = expected.arg(QString::fromStdString(tools.path().string()));
        // Just the start is compared, because the second message goes on with a reason that the
        // test does not fix.
        EXPECT_TRUE(prompts.errors[0].startsWith(expected))
            << c.name << ": " << prompts.errors[0].toStdString();
        EXPECT_EQ(form.findChild<UpdateProgressDialog*>(), nullptr) << c.name;
        EXPECT_EQ(form.state().store.marketDates, older.marketDates) << c.name;
        prompts.errors.clear();
        // The window is destroyed before this case's tools folder goes out of scope.
        window.reset();
    }
}

TEST_F(LocalMarketTest, AnswerTheServerDoesNotKnowTheDayNamesTheDayAndChangesNothing) {
    testing::FakeHttpServer server(QByteArray(1, '\xFE'));
    setPriceServerAddress(server.url());
    // open() is not used here: it would add market.db, and the folder's own market would then be
    // preferred to the fake server.
    EXPECT_TRUE(savePricesFile(folder.path(), older));
    window =
        std::make_unique<MainWindow>(AppPaths{folder.path(), folder.path(), SV_BIN_DIR}, prompts);
    window->show();
    EXPECT_EQ(
        updateMessage(),
        QStringLiteral("The price server does not know the latest day of your prices file, %1: the "
                       "file and the server are of different markets, or the server's history "
                       "starts later. Your prices have not been changed.")
            .arg(QString::fromStdString(dateText(older.marketDates[DayCount - 1]))));
    EXPECT_EQ(window->state().store.priceRows, older.priceRows);
    EXPECT_FALSE(window->saveButton()->isEnabled());
}

// A result of 0 means that the line announces no usable port. Another address is refused even with
// a good port, 65536 is one above the highest port, and a missing line end does no harm.
TEST(LocalServerTest, OnlyTheListeningLineOfLoopbackGivesThePort) {
    const struct {
        const char* line;
        int port;
    } cases[] = {
        {"listening on 127.0.0.1:41234\n", 41234},
        {"listening on 127.0.0.1:8750", 8750},
        {"listening on 0.0.0.0:8750\n", 0},
        {"listening on 127.0.0.1:0\n", 0},
        {"listening on 127.0.0.1:65536\n", 0},
        {"listening on 127.0.0.1:\n", 0},
        {"served 3 requests\n", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalServer::announcedPort(c.line), c.port) << c.line;
}

} // namespace
} // namespace sv
