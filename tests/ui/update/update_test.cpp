/*
 * Runs price updates from the main window's update button through to the store, the Save and Undo
 * buttons and the dialog's last message. One demo market, recorded once, supplies three stores,
 * and tests open a window on one of them or a changed copy, against a real server process or a
 * scripted one. The usual path is open, startUpdate, endMessage, then a comparison of the window's
 * store. An update that fails or is cancelled must leave the store as it was. Time and size limits
 * are static settings of PriceDownload, so tests lower them and TearDown restores them.
 */
#include "app/main_window.h"
#include "demo_market_record.h"
#include "fake_http_server.h"
#include "market/demo_market.h"
#include "market/market_builder.h"
#include "market/market_export.h"
#include "store/packed.h"
#include "store/prices_file.h"
#include "support/fake_prompts.h"
#include "support/server_process.h"
#include "support/temp_folder.h"
#include "update/day_content.h"
#include "update/day_merge.h"
#include "update/price_answer.h"
#include "update/ui/price_download.h"
#include "update/ui/proxy_settings.h"
#include "update/ui/update_progress_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace sv {
namespace {

using testing::SilentServer;

using testing::FakePrompts;

// Waits (serving events) until the condition holds or ten seconds have passed.
template <typename Condition> bool waitFor(Condition condition) {
    for (int i = 0; i < 1000 && !condition(); ++i)
        QTest::qWait(10);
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
        testing::recordDemoMarket(*market / "market.db", 300, 11);
        // The stores are replayed from the same database that the server process serves later, so
        // equality with them checks the whole way through server, transport and merge.
        server::MarketDb db = server::MarketDb::open(*market / "market.db", false).value();
        const auto days = db.days();
        newest = *server::replayToDate(db, days.back().date);
        // The last day has index size - 1, so size - 6 lies five days before it and size - 301
        // lies 300 before. With 1000 days recorded, the three stores would end on days 999, 994
        // and 699. The market therefore needs at least 301 days.
        older = *server::replayToDate(db, days[days.size() - 6].date);
        farBehind = *server::replayToDate(db, days[days.size() - 301].date);
    }
    static void TearDownTestSuite() { market.reset(); }

    void SetUp() override {
        QSettings("Brackenly", "Stockvane").clear();
        QSettings("Brackenly", "Proxy").clear();
    }
    void TearDown() override {
        // The window goes first, so that no dialog of it is left when the limits and settings are
        // put back. The limits are shared by the whole process and would otherwise carry over into
        // the next test.
        window.reset();
        PriceDownload::setTransferTimeout(PriceDownload::DefaultTransferTimeout);
        PriceDownload::setAnswerByteCap(static_cast<qint64>(MaxAnswerBytes));
        PriceDownload::setAnswerTimeLimit(PriceDownload::DefaultAnswerTimeLimit);
        QSettings("Brackenly", "Stockvane").clear();
        QSettings("Brackenly", "Proxy").clear();
    }

    MainWindow& open(const PriceStore& store, const QString& server) {
        // The prices file and the server address are in place before the window is built, because
        // the window starts from them.
        EXPECT_TRUE(savePricesFile(folder.path(), store));
        setPriceServerAddress(server);
        window =
            std::make_unique<MainWindow>(AppPaths{folder.path(), programFolder.path()}, prompts);
        window->show();
        return *window;
    }
    // Null when the press opens no dialog, as with prices that are already up to date.
    UpdateProgressDialog* startUpdate() {
        QTest::mouseClick(window->updateButton(), Qt::LeftButton);
        return window->findChild<UpdateProgressDialog*>();
    }
    // Waits for the dialog to end with a message and returns it.
    QString endMessage(UpdateProgressDialog* dialog) {
        // A QPointer, because the dialog may be deleted while events are served and the raw
        // argument would then dangle. A vanished dialog ends the wait at once and fails the
        // expectation below instead of using up the ten seconds.
        const QPointer<UpdateProgressDialog> open(dialog);
        EXPECT_TRUE(waitFor([&] {
            return !open || (open->cancelButton->text() == "&Close" && !open->isDownloading());
        }));
        EXPECT_TRUE(open) << "the dialog stays open when the update has ended";
        return open ? open->messageLabel->text() : QString();
    }

    // Shared by the suite and filled once in SetUpTestSuite. Tests copy a store before changing
    // it, since a change here would reach the tests that follow.
    static inline std::unique_ptr<testing::TempFolder> market;
    static inline PriceStore newest;
    static inline PriceStore older;
    static inline PriceStore farBehind; // 300 market days before the newest
    testing::TempFolder folder;
    testing::TempFolder programFolder;
    FakePrompts prompts;
    std::unique_ptr<MainWindow> window;
};

TEST_F(UpdateTest, CompleteUpdateFromTheServerEqualsItsExport) {
    server::testing::ServerProcess server(*market / "market.db", folder / "server.log");
    ASSERT_GT(server.port(), 0);
    MainWindow& form = open(older, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    UpdateProgressDialog* dialog = startUpdate();
    ASSERT_TRUE(dialog);
    // The dialog stays with what the update brought; the window has the new store by then.
    const QString summary = endMessage(dialog);
    EXPECT_TRUE(sameStore(form.state().store, newest));
    EXPECT_TRUE(summary.startsWith(
        QStringLiteral("5 market days added, up to %1.\nNew issues: ")
            .arg(QString::fromStdString(dateText(newest.marketDates[DayCount - 1])))))
        << summary.toStdString();
    EXPECT_TRUE(form.saveButton()->isEnabled());
    EXPECT_TRUE(form.undoButton()->isEnabled());
    ASSERT_TRUE(form.findChild<UpdateProgressDialog*>());
    // By now the same button reads Close, so the click dismisses the dialog and must not take the
    // update back.
    QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !form.findChild<UpdateProgressDialog*>(); }));
    EXPECT_TRUE(sameStore(form.state().store, newest)) << "Close keeps the update";

    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    // Byte for byte what the server's own export serialises to, which is a stricter check than the
    // four fields sameStore compares.
    EXPECT_EQ(testing::readBytes(folder / "stockvane.dat"), serialisePrices(newest));
    QTest::mouseClick(form.undoButton(), Qt::LeftButton);
    EXPECT_TRUE(sameStore(form.state().store, older)) << "Undo returns to the state before";
}

TEST_F(UpdateTest, NoNewDayEndsWithItsMessageAndCloseOnlyCloses) {
    server::testing::ServerProcess server(*market / "market.db", folder / "server.log");
    MainWindow& form = open(newest, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    UpdateProgressDialog* dialog = startUpdate();
    EXPECT_EQ(endMessage(dialog), "Today's closing share prices are not yet available.");
    QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !form.findChild<UpdateProgressDialog*>(); }));
    EXPECT_TRUE(sameStore(form.state().store, newest));
    EXPECT_FALSE(form.saveButton()->isEnabled());
}

TEST_F(UpdateTest, UnreachableServerSaysSo) {
    // Listening on port 0 lets the system pick a free port; closing it again leaves a port on
    // which a connection is refused, without a fixed number that might be in use.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    MainWindow& form = open(older, QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_EQ(endMessage(startUpdate()),
              "The price server refused the connection. Please try again after checking your "
              "internet connection and firewall.");
    EXPECT_TRUE(sameStore(form.state().store, older));
}

TEST_F(UpdateTest, FailedRequestsNameTheirCause) {
    const QString tryAgain =
        " Please try again after checking your internet connection and firewall.";
    const struct {
        const char* name;
        QByteArray statusLine; // empty: a server that accepts and never answers
        QString cause;
    } cases[] = {
        {"silent server", "", "The price server did not answer in time."},
        {"server error", "HTTP/1.1 500 Internal Server Error",
         "The price server answered with HTTP status 500."},
        {"no such page", "HTTP/1.1 404 Not Found",
         "The price server answered with HTTP status 404."},
        {"server unavailable", "HTTP/1.1 503 Service Unavailable",
         "The price server answered with HTTP status 503."},
    };
    // Keeps the silent server's case short: the download gives up after 300 ms without data.
    PriceDownload::setTransferTimeout(std::chrono::milliseconds(300));
    for (const auto& c : cases) {
        SilentServer silent;
        // Both servers exist in each case, but the window is pointed at one: the silent one when
        // no status line is given.
        testing::FakeHttpServer failing(QByteArray(1, '\1'));
        failing.statusLine = c.statusLine;
        MainWindow& form = open(older, c.statusLine.isEmpty() ? silent.url() : failing.url());
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(endMessage(startUpdate()), c.cause + tryAgain) << c.name;
        // Below the ten seconds that waitFor allows, so the end is the download's own and not the
        // test giving up.
        EXPECT_LT(clock.elapsed(), 8000) << c.name;
        EXPECT_TRUE(sameStore(form.state().store, older)) << c.name;
        EXPECT_FALSE(form.saveButton()->isEnabled()) << c.name;
        if (c.statusLine.isEmpty()) {
            // One connection shows that a request that timed out is not sent a second time.
            EXPECT_EQ(silent.connections(), 1) << c.name;
        }
        // The window is destroyed before the servers of this round go out of scope, and before the
        // next round builds another on the same folder.
        window.reset();
    }
}

// Saves a picture of the dialog into the folder SV_UPDATE_SHOTS names, for a person to look
// at; nothing without it.
void keepShot(QWidget* dialog, const char* name) {
    const QString folder = qEnvironmentVariable("SV_UPDATE_SHOTS");
    if (!folder.isEmpty()) dialog->grab().save(folder + '/' + QString::fromLatin1(name) + ".png");
}

// However it ends, the dialog shows no bar (which would move on under an answer of unknown
// length, or stand full over "nothing came"), its whole title and its whole message.
TEST_F(UpdateTest, AnEndedUpdateShowsItsWholeMessageAndNoBar) {
    const struct {
        const char* name;
        QByteArray statusLine;
        QByteArray body;
        bool refusedKey;
        QString says;
    } cases[] = {
        {"no such page", "HTTP/1.1 404 Not Found", "gone", false, "HTTP status 404"},
        {"empty answer", "HTTP/1.1 200 OK", "", false, "is empty."},
        {"nothing new", "HTTP/1.1 200 OK", QByteArray("\0", 1), false,
         "Today's closing share prices are not yet available."},
        {"a web page", "HTTP/1.1 200 OK", "<!DOCTYPE html><html>Hello</html>", false,
         "The price server's answer is not a price answer."},
        {"refused key file", "HTTP/1.1 200 OK", QByteArray("\0", 1), true,
         "its mode is 0644, not 0600."},
    };
    for (const auto& c : cases) {
        testing::FakeHttpServer server(c.body);
        server.statusLine = c.statusLine;
        // Writing settings with a password creates the key file, whose mode is then widened so
        // that it is refused. The update ends on that message before a request is sent, so nothing
        // has to listen at the proxy's address.
        if (c.refusedKey) {
            ProxySettings settings;
            settings.useProxy = settings.authorization = true;
            settings.address = "127.0.0.1";
            settings.port = 9;
            settings.username = "alice";
            settings.password = "s3cret";
            EXPECT_TRUE(writeProxySettings(settings, defaultKeyFolder()));
            ASSERT_EQ(chmod((defaultKeyFolder() / "proxy.key").c_str(), 0644), 0);
        }
        open(older, server.url());
        UpdateProgressDialog* dialog = startUpdate();
        ASSERT_TRUE(dialog) << c.name;
        const QString message = endMessage(dialog);
        EXPECT_TRUE(message.contains(c.says)) << c.name << ": " << message.toStdString();
        keepShot(dialog, c.name);
        EXPECT_FALSE(dialog->progressBar->isVisible()) << c.name;
        const QLabel* text = dialog->messageLabel;
        EXPECT_TRUE(dialog->rect().contains(text->geometry())) << c.name;
        // With word wrap the height needed depends on the width: at the label's present width the
        // text must not need more room than the label has.
        EXPECT_LE(text->heightForWidth(text->width()), text->height()) << c.name;
        // Wrapping at spaces does not shorten a long word, such as the path of the key file, which
        // could still run past the edge; so each word is measured alone.
        for (const QString& word : message.split(QRegularExpression("\\s+")))
            EXPECT_LE(text->fontMetrics().horizontalAdvance(word), text->width())
                << c.name << ": " << word.toStdString();
        EXPECT_GE(dialog->cancelButton->y(), text->geometry().bottom()) << c.name;
        EXPECT_TRUE(dialog->rect().contains(dialog->cancelButton->geometry())) << c.name;
        // Measured in bold and with the program's name behind it, so that the dialog is wide
        // enough for a title bar that draws both.
        QFont titleFont = dialog->font();
        titleFont.setBold(true);
        EXPECT_GE(dialog->width(), QFontMetrics(titleFont).horizontalAdvance(dialog->windowTitle() +
                                                                             " \u2014 Stockvane"))
            << c.name;
        window.reset();
        // The key file lies in the default key folder and not in one of the fixture's, so TearDown
        // would not remove it. Left there with mode 0644, it would be refused in later tests that
        // store a proxy password.
        QSettings("Brackenly", "Proxy").clear();
        std::filesystem::remove(defaultKeyFolder() / "proxy.key");
    }
}

// A server that begins its answer and stops is not one that never answered; one that
// trickles its answer a byte at a time meets the answer's time limit.
TEST_F(UpdateTest, AnAnswerThatStopsOrTricklesEndsAndSaysSo) {
    PriceDownload::setTransferTimeout(std::chrono::milliseconds(400));
    {
        testing::FakeHttpServer server(QByteArray(50, '\1'), true);
        // The head arrives and no byte of the body follows, so the dialog gets to Receiving prices
        // and then 400 ms without data end the download.
        server.sendsAfterHead = 0;
        MainWindow& form = open(older, server.url());
        UpdateProgressDialog* dialog = startUpdate();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(waitFor([&] { return dialog->messageLabel->text() == "Receiving prices"; }))
            << "the server has answered: " << dialog->messageLabel->text().toStdString();
        EXPECT_EQ(endMessage(dialog),
                  "The price server stopped sending its answer. Please try again after checking "
                  "your internet connection and firewall.");
        keepShot(dialog, "stopped sending");
        EXPECT_TRUE(sameStore(form.state().store, older));
        window.reset();
    }
    // The gap between two sends is 100 ms, far inside the 2000 ms allowed without data, so the
    // transfer timeout does not fire. The limit of 1500 ms on the whole answer ends it instead,
    // and the message gives it as 1.5 seconds.
    PriceDownload::setTransferTimeout(std::chrono::milliseconds(2000));
    PriceDownload::setAnswerTimeLimit(std::chrono::milliseconds(1500));
    testing::FakeHttpServer server(QByteArray(1, '\1'), true);
    server.sendInterval = 100;
    MainWindow& form = open(older, server.url());
    QElapsedTimer clock;
    clock.start();
    UpdateProgressDialog* dialog = startUpdate();
    EXPECT_EQ(endMessage(dialog),
              "The price server sent its answer too slowly: it was still arriving after 1.5 "
              "seconds. Please try again after checking your internet connection and firewall.");
    EXPECT_LT(clock.elapsed(), 8000);
    keepShot(dialog, "too slow");
    EXPECT_TRUE(sameStore(form.state().store, older));
    EXPECT_FALSE(form.saveButton()->isEnabled());
}

struct GarbledCase {
    const char* label;
    QByteArray body;
};

// A cut drops that many bytes from the end while the header stays as it was, so the block claims
// more than is there.
QByteArray oneDayAnswer(const Bytes& content, int cut = 0) {
    std::string answer = encodePriceAnswer({{packDate(14, 12, 26), compressDayBlock(content)}});
    return QByteArray(answer.data(), static_cast<int>(answer.size()) - cut);
}

TEST_F(UpdateTest, GarbledAnswersLeaveTheStoreAsItWas) {
    // Six zero bytes open the content, and each price takes two bytes. With 10 live shares this
    // one has 11 prices, 6 + 22 = 28 bytes, and endsEarly has 9, 6 + 18 = 24 bytes.
    Bytes tooManyPrices(2 * 3, 0);
    tooManyPrices.resize(6 + 2 * static_cast<std::size_t>(older.liveCount() + 1), 1);
    Bytes endsEarly(6 + 2 * static_cast<std::size_t>(older.liveCount() - 1), 0);
    std::string badDate = encodePriceAnswer({{packDate(14, 12, 26), compressDayBlock(endsEarly)}});
    // The first byte is the number of days and the date's digits follow it, so index 3 falls
    // inside the date.
    badDate[3] = 'x';
    std::string badZlib = oneDayAnswer(endsEarly).toStdString();
    // XOR with a value other than 0 changes the byte whatever it held, so the damage does not
    // depend on how the block was compressed.
    badZlib[12] ^= 0x55;
    // The short header is written as two literals because a hex escape swallows each hex digit
    // behind it: \x022612 would be read as a single character. Its length is given as 5, one byte
    // for the count and four of the date's six digits.
    const GarbledCase cases[] = {
        {"empty body", QByteArray()},
        {"short header", QByteArray("\x02"
                                    "2612",
                                    5)},
        {"block past the end", oneDayAnswer(endsEarly, 20)},
        {"date not six digits", QByteArray::fromStdString(badDate)},
        {"zlib error", QByteArray::fromStdString(badZlib)},
        {"content ends early", oneDayAnswer(endsEarly)},
        {"more prices than live shares", oneDayAnswer(tooManyPrices)},
    };
    for (const auto& c : cases) {
        testing::FakeHttpServer server(c.body);
        MainWindow& form = open(older, server.url());
        EXPECT_TRUE(endMessage(startUpdate()).endsWith("Your prices have not been changed."))
            << c.label;
        EXPECT_TRUE(sameStore(form.state().store, older)) << c.label;
        EXPECT_FALSE(form.saveButton()->isEnabled()) << c.label;
        window.reset();
    }
}

TEST_F(UpdateTest, CancelWhileReceivingChangesNothing) {
    // The second argument makes a body that does not end, so the update is still receiving when
    // Cancel is clicked.
    testing::FakeHttpServer server(QByteArray(5000, '\1'), true);
    MainWindow& form = open(older, server.url());
    const QString firstShare = form.shareList()->text(1);
    UpdateProgressDialog* dialog = startUpdate();
    ASSERT_TRUE(waitFor([&] { return dialog->messageLabel->text() == "Receiving prices"; }));
    QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !form.findChild<UpdateProgressDialog*>(); }));
    EXPECT_TRUE(sameStore(form.state().store, older));
    EXPECT_EQ(form.shareList()->text(1), firstShare);
    EXPECT_TRUE(server.lastRequest.startsWith("GET /getPrices.php?s=" +
                                              QByteArray::number(older.marketDates[DayCount - 1])));
}

TEST_F(UpdateTest, CancelWhileIntegratingKeepsTheStoreWithItsUnsavedChange) {
    server::testing::ServerProcess server(*market / "market.db", folder / "server.log");
    MainWindow& form = open(older, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    // An unsaved change: a reload of the saved file would drop it.
    form.document().correctPrice(form.state().store.shareName(0), 0,
                                 static_cast<PackedPrice>(form.state().store.priceRows[0][0] ^ 1));
    // The correction flips the lowest bit of the price, so 100 would become 101: the value differs
    // from the stored one whatever it was, and the store counts as modified.
    ASSERT_TRUE(form.state().pricesModified);
    const PriceStore before = form.state().store;
    // The correction has already changed what the buttons show, so their states are noted here and
    // compared afterwards instead of being fixed in the checks.
    const bool saveEnabled = form.saveButton()->isEnabled();
    const bool undoEnabled = form.undoButton()->isEnabled();

    UpdateProgressDialog* dialog = startUpdate();
    // Cancel as soon as the first day is merged, the way a click would arrive.
    QObject::connect(dialog->progressBar, &QProgressBar::valueChanged, dialog, [dialog](int value) {
        // The zero timer posts the cancel to the event loop, so it runs after the valueChanged
        // handlers have returned. Naming the dialog as its context drops the call if the dialog is
        // deleted first.
        if (value == 1 && dialog->messageLabel->text() == "Integrating prices")
            QTimer::singleShot(0, dialog, &UpdateProgressDialog::onCancelClicked);
    });
    EXPECT_TRUE(waitFor([&] { return !form.findChild<UpdateProgressDialog*>(); }));
    // Equal to the corrected store, not to older: the merged days are gone and the unsaved price
    // is still there.
    EXPECT_TRUE(sameStore(form.state().store, before));
    EXPECT_TRUE(form.state().pricesModified);
    EXPECT_EQ(form.saveButton()->isEnabled(), saveEnabled);
    EXPECT_EQ(form.undoButton()->isEnabled(), undoEnabled);
}

// Returns a day's content that gives every live share of the store a price.
Bytes pricesOnlyDay(const PriceStore& store, PackedPrice price = 100) {
    // A day with prices alone. Their number must equal the store's live shares, since one too few
    // or too many makes the day refused, as the garbled answers show.
    DayContent day;
    day.prices.assign(static_cast<std::size_t>(store.liveCount()), price);
    return encodeDayContent(day);
}

QByteArray bodyOf(const std::vector<AnswerDay>& days, const QByteArray& after = {}) {
    const std::string body = encodePriceAnswer(days);
    return QByteArray(body.data(), static_cast<qsizetype>(body.size())) + after;
}

TEST_F(UpdateTest, AnswersThatAreNoContinuationAreRefused) {
    // Older ends five days before newest, so its last day is entry DayCount - 6 of newest.
    // DayCount - 5 is the first day it lacks and DayCount - 4 the second.
    const PackedDate latest = older.marketDates[DayCount - 1];
    const PackedDate next = newest.marketDates[DayCount - 5];
    const PackedDate after = newest.marketDates[DayCount - 4];
    // Valid content for older, reused for each dated case, so the dates are the only thing wrong
    // with those answers.
    const Bytes block = compressDayBlock(pricesOnlyDay(older));
    const std::string held = dateText(latest);
    const struct {
        const char* name;
        QByteArray body;
        bool stall; // a body that never ends
        std::string error;
    } cases[] = {
        {"the latest day again", bodyOf({{latest, block}}), false,
         "The price server's answer starts on " + held + ", not after the latest day held (" +
             held + ")."},
        {"an older day", bodyOf({{older.marketDates[DayCount - 2], block}}), false,
         "The price server's answer starts on " + dateText(older.marketDates[DayCount - 2]) +
             ", not after the latest day held (" + held + ")."},
        {"days that do not ascend", bodyOf({{after, block}, {next, block}}), false,
         "The price server's answer has its days out of date order (day 2 of 2)."},
        {"a day twice", bodyOf({{next, block}, {next, block}}), false,
         "The price server's answer has its days out of date order (day 2 of 2)."},
        {"a body above the cap", QByteArray(5000, '\1'), true,
         "The price server's answer is larger than 64 MB."},
    };
    // The cap stands in for 64 MB: the slow server passes it after a few of its writes.
    PriceDownload::setAnswerByteCap(20'000);
    for (const auto& c : cases) {
        testing::FakeHttpServer server(c.body, c.stall);
        MainWindow& form = open(older, server.url());
        UpdateProgressDialog* dialog = startUpdate();
        EXPECT_EQ(endMessage(dialog).toStdString(), c.error + " Your prices have not been changed.")
            << c.name;
        const auto* open = form.findChild<UpdateProgressDialog*>();
        EXPECT_TRUE(open && open->cancelButton->text() == "&Close") << c.name;
        EXPECT_TRUE(sameStore(form.state().store, older)) << c.name;
        EXPECT_FALSE(form.saveButton()->isEnabled()) << c.name;
        window.reset();
    }
}

TEST_F(UpdateTest, AnswersTheFormatAllowsAreMerged) {
    const PackedDate next = newest.marketDates[DayCount - 5];
    const Bytes content = pricesOnlyDay(older, 123);
    // This newline lies inside the block, behind the end of its compressed stream; the extra bytes
    // passed to bodyOf lie behind the whole answer.
    Bytes streamThenNewline = compressDayBlock(content);
    streamThenNewline.push_back('\n');
    // Merged directly from the same content without extra bytes, as the store that each variant
    // must also give.
    PriceStore expected = older;
    ASSERT_EQ(applyPriceAnswer(expected, {1, {{next, compressDayBlock(content)}}})->outcome,
              MergeOutcome::Merged);
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"a newline after the last filler", bodyOf({{next, compressDayBlock(content)}}, "\n")},
        {"bytes after the last filler", bodyOf({{next, compressDayBlock(content)}}, "\r\n\r\n")},
        {"a newline after the block's stream", bodyOf({{next, streamThenNewline}})},
    };
    for (const auto& c : cases) {
        testing::FakeHttpServer server(c.body);
        MainWindow& form = open(older, server.url());
        const QString summary = endMessage(startUpdate());
        EXPECT_EQ(summary, QStringLiteral("1 market day added, up to %1.\nNew issues: 0. Left the "
                                          "market: 0.")
                               .arg(QString::fromStdString(dateText(next))))
            << c.name;
        EXPECT_TRUE(sameStore(form.state().store, expected)) << c.name;
        EXPECT_TRUE(form.saveButton()->isEnabled()) << c.name;
        window.reset();
    }
}

// Returns the number of price requests in the server's log.
int loggedRequests(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    int count = 0;
    for (std::size_t at = all.find("GET /getPrices.php"); at != std::string::npos;
         at = all.find("GET /getPrices.php", at + 1))
        ++count;
    return count;
}

TEST_F(UpdateTest, MarketManyDaysBehindIsBroughtUpToDateByOnePress) {
    server::testing::ServerProcess server(*market / "market.db", folder / "server.log");
    MainWindow& form = open(farBehind, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    UpdateProgressDialog* dialog = startUpdate();
    const QString summary = endMessage(dialog);
    EXPECT_TRUE(summary.startsWith(
        QStringLiteral("300 market days added, up to %1.\n")
            .arg(QString::fromStdString(dateText(newest.marketDates[DayCount - 1])))))
        << summary.toStdString();
    EXPECT_TRUE(sameStore(form.state().store, newest));
    EXPECT_TRUE(form.saveButton()->isEnabled());
    // An answer of 252 days is a full one, after which the download asks again by itself; the 48
    // that follow are fewer than 252, so there is no third request.
    EXPECT_EQ(loggedRequests(folder / "server.log"), 2) << "252 days, then the other 48";
}

TEST_F(UpdateTest, UpToDatePricesAskForNothing) {
    // Only the last date is moved to today, its year counted from MarketYearBase. That is enough
    // for the update to be turned down before a dialog opens or a request goes out.
    PriceStore today = older;
    const QDate now = QDate::currentDate();
    today.marketDates[DayCount - 1] = packDate(now.day(), now.month(), now.year() - MarketYearBase);
    testing::FakeHttpServer server(QByteArray("\0", 1));
    MainWindow& form = open(today, server.url());
    QTest::mouseClick(form.updateButton(), Qt::LeftButton);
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
    // Stored before the update starts, and in the default key folder, where the window's update
    // looks for the key.
    EXPECT_TRUE(writeProxySettings(settings, defaultKeyFolder()));

    MainWindow& form = open(older, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    startUpdate();
    ASSERT_TRUE(waitFor([&] { return form.state().store.marketDates == newest.marketDates; }));
    // The server could be reached directly as well, so the finished update alone proves nothing
    // about the proxy; the proxy's own count does.
    EXPECT_GE(proxy.relayed, 1);
}

} // namespace
} // namespace sv
