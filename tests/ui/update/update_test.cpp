#include "app/main_window.h"
#include "demo_market.h"
#include "fake_http_server.h"
#include "market_builder.h"
#include "market_export.h"
#include "server_process.h"
#include "store/packed.h"
#include "store/prices_file.h"
#include "store/temp_folder.h"
#include "update/price_answer.h"
#include "update/ui/proxy_settings.h"
#include "update/ui/update_progress_dialog.h"

#include <QApplication>
#include <QSettings>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace sv {
namespace {

using server::CivilDate;

class FakePrompts final : public UserPrompts {
public:
    QStringList errors;
    void showError(QWidget*, const QString& text) override { errors.append(text); }
    Answer askYesNoCancel(QWidget*, const QString&) override { return Answer::No; }
};

// Waits (serving events) until the condition holds or ten seconds have passed.
template <typename Condition> bool waitFor(Condition condition) {
    for (int i = 0; i < 1000 && !condition(); ++i) QTest::qWait(10);
    return condition();
}

bool sameStore(const PriceStore& a, const PriceStore& b) {
    return a.shareNames == b.shareNames && a.priceRows == b.priceRows &&
           a.marketDates == b.marketDates && a.delistedCount == b.delistedCount;
}

// A small demo market recorded once for every test: the newest store and the one five
// market days older, as the server exports them.
class UpdateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        market = std::make_unique<testing::TempFolder>();
        server::DemoOptions options;
        options.shares = 300;
        options.seed = 11;
        options.endDate = CivilDate{2026, 12, 11};
        server::MarketDb db(*market / "market.db", true);
        server::MarketBuilder builder(db);
        server::Transaction transaction(db.database());
        for (const server::DayInput& day : server::generateDemoMarket(options)) ASSERT_EQ(builder.addDay(day), "");
        builder.saveState();
        transaction.commit();
        const auto days = db.days();
        newest = *server::replayToDate(db, days.back().date);
        older = *server::replayToDate(db, days[days.size() - 6].date);
    }
    static void TearDownTestSuite() { market.reset(); }

    void SetUp() override {
        QSettings("Brackenly", "Stockvane").clear();
        QSettings("Brackenly", "Proxy").clear();
    }
    void TearDown() override {
        window.reset();
        QSettings("Brackenly", "Stockvane").clear();
        QSettings("Brackenly", "Proxy").clear();
    }

    TForm1& open(const PriceStore& store, const QString& server) {
        savePricesFile(folder.path(), store);
        setPriceServerAddress(server);
        window = std::make_unique<TForm1>(AppPaths{folder.path(), programFolder.path()}, prompts);
        window->show();
        return *window;
    }
    UpdateProgressDialog* startUpdate() {
        QTest::mouseClick(window->btnUpdate, Qt::LeftButton);
        return window->findChild<UpdateProgressDialog*>();
    }
    // Waits for the dialog to end with a message and returns it.
    QString endMessage(UpdateProgressDialog* dialog) {
        EXPECT_TRUE(waitFor([&] { return dialog->btnCancel->text() == "&Close" && !dialog->isDownloading(); }));
        return dialog->Memo1->text();
    }

    static inline std::unique_ptr<testing::TempFolder> market;
    static inline PriceStore newest;
    static inline PriceStore older;
    testing::TempFolder folder;
    testing::TempFolder programFolder;
    FakePrompts prompts;
    std::unique_ptr<TForm1> window;
};

TEST_F(UpdateTest, CompleteUpdateFromTheServerEqualsItsExport) {
    server::testing::ServerProcess server(*market / "market.db", folder / "server.log");
    ASSERT_GT(server.port(), 0);
    TForm1& form = open(older, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    UpdateProgressDialog* dialog = startUpdate();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitFor([&] { return form.state().store.marketDates == newest.marketDates; }));
    EXPECT_TRUE(waitFor([&] { return !form.findChild<UpdateProgressDialog*>(); }));
    EXPECT_TRUE(form.btnSave->isEnabled());
    EXPECT_TRUE(form.btnUndo->isEnabled());

    QTest::mouseClick(form.btnSave, Qt::LeftButton);
    EXPECT_EQ(testing::readBytes(folder / "stockvane.dat"), serialisePrices(newest));
    QTest::mouseClick(form.btnUndo, Qt::LeftButton);
    EXPECT_TRUE(sameStore(form.state().store, older)) << "Undo returns to the state before";
}

TEST_F(UpdateTest, NoNewDayEndsWithItsMessageAndCloseOnlyCloses) {
    server::testing::ServerProcess server(*market / "market.db", folder / "server.log");
    TForm1& form = open(newest, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    UpdateProgressDialog* dialog = startUpdate();
    EXPECT_EQ(endMessage(dialog), "Today's closing share prices are not yet available.");
    QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !form.findChild<UpdateProgressDialog*>(); }));
    EXPECT_TRUE(sameStore(form.state().store, newest));
    EXPECT_FALSE(form.btnSave->isEnabled());
}

TEST_F(UpdateTest, UnreachableServerSaysSo) {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    TForm1& form = open(older, QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_EQ(endMessage(startUpdate()),
              "The connection to the price server failed. Please try again after checking your "
              "internet connection and firewall.");
    EXPECT_TRUE(sameStore(form.state().store, older));
}

struct GarbledCase {
    const char* label;
    QByteArray body;
};

QByteArray oneDayAnswer(const Bytes& content, int cut = 0) {
    std::string answer = encodePriceAnswer({{packDate(14, 12, 26), compressDayBlock(content)}});
    return QByteArray(answer.data(), static_cast<int>(answer.size()) - cut);
}

TEST_F(UpdateTest, GarbledAnswersLeaveTheStoreAsItWas) {
    Bytes tooManyPrices(2 * 3, 0);
    tooManyPrices.resize(6 + 2 * static_cast<std::size_t>(older.liveCount() + 1), 1);
    Bytes endsEarly(6 + 2 * static_cast<std::size_t>(older.liveCount() - 1), 0);
    std::string badDate = encodePriceAnswer({{packDate(14, 12, 26), compressDayBlock(endsEarly)}});
    badDate[3] = 'x';
    std::string badZlib = oneDayAnswer(endsEarly).toStdString();
    badZlib[12] ^= 0x55;
    const GarbledCase cases[] = {
        {"empty body", QByteArray()},
        {"short header", QByteArray("\x02" "2612", 5)},
        {"block past the end", oneDayAnswer(endsEarly, 20)},
        {"date not six digits", QByteArray::fromStdString(badDate)},
        {"zlib error", QByteArray::fromStdString(badZlib)},
        {"content ends early", oneDayAnswer(endsEarly)},
        {"more prices than live shares", oneDayAnswer(tooManyPrices)},
    };
    for (const auto& c : cases) {
        testing::FakeHttpServer server(c.body);
        TForm1& form = open(older, server.url());
        EXPECT_TRUE(endMessage(startUpdate()).endsWith("Your prices have not been changed.")) << c.label;
        EXPECT_TRUE(sameStore(form.state().store, older)) << c.label;
        EXPECT_FALSE(form.btnSave->isEnabled()) << c.label;
        window.reset();
    }
}

TEST_F(UpdateTest, CancelWhileReceivingChangesNothing) {
    testing::FakeHttpServer server(QByteArray(5000, '\1'), true);
    TForm1& form = open(older, server.url());
    const QString firstShare = form.lstAllShares->item(1)->text();
    UpdateProgressDialog* dialog = startUpdate();
    ASSERT_TRUE(waitFor([&] { return dialog->Memo1->text() == "Receiving prices"; }));
    QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !form.findChild<UpdateProgressDialog*>(); }));
    EXPECT_TRUE(sameStore(form.state().store, older));
    EXPECT_EQ(form.lstAllShares->item(1)->text(), firstShare);
    EXPECT_TRUE(server.lastRequest.startsWith("GET /getPrices.php?s=" +
                                              QByteArray::number(older.marketDates[DayCount - 1])));
}

TEST_F(UpdateTest, CancelWhileIntegratingLeavesTheSavedFile) {
    server::testing::ServerProcess server(*market / "market.db", folder / "server.log");
    TForm1& form = open(older, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    form.state().store.priceRows[0][0] ^= 1; // an unsaved change that the reload drops
    UpdateProgressDialog* dialog = startUpdate();
    // Cancel as soon as the first day is merged, the way a click would arrive.
    QObject::connect(dialog->ProgressBar1, &QProgressBar::valueChanged, dialog, [dialog](int value) {
        if (value == 1 && dialog->Memo1->text() == "Integrating prices")
            QTimer::singleShot(0, dialog, &UpdateProgressDialog::btnCancelClick);
    });
    EXPECT_TRUE(waitFor([&] { return !form.findChild<UpdateProgressDialog*>(); }));
    EXPECT_TRUE(sameStore(form.state().store, *readPricesFile(folder / "stockvane.dat")));
}

TEST_F(UpdateTest, UpToDatePricesAskForNothing) {
    PriceStore today = older;
    const QDate now = QDate::currentDate();
    today.marketDates[DayCount - 1] = packDate(now.day(), now.month(), now.year() - MarketYearBase);
    testing::FakeHttpServer server(QByteArray("\0", 1));
    TForm1& form = open(today, server.url());
    QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
    EXPECT_EQ(prompts.errors, QStringList{"Your prices are already up-to-date."});
    EXPECT_FALSE(form.findChild<UpdateProgressDialog*>());
    EXPECT_TRUE(server.lastRequest.isEmpty());
}

TEST_F(UpdateTest, RequestGoesThroughAnAuthenticatingProxy) {
    server::testing::ServerProcess server(*market / "market.db", folder / "server.log");
    testing::FakeProxy proxy("alice", "s3cret");
    ProxySettings settings;
    settings.useProxy = settings.authorization = true;
    settings.address = "127.0.0.1";
    settings.port = proxy.port();
    settings.username = "alice";
    settings.password = "s3cret";
    writeProxySettings(settings, defaultKeyFolder());

    TForm1& form = open(older, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    startUpdate();
    ASSERT_TRUE(waitFor([&] { return form.state().store.marketDates == newest.marketDates; }));
    EXPECT_GE(proxy.relayed, 1);
}

} // namespace
} // namespace sv
