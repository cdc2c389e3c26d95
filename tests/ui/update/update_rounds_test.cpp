// The update dialog with its download thread against a scripted server and a stand-in for
// the main window: rounds of full answers, the hand-over at the end, and Cancel.
#include "fake_http_server.h"
#include "support/temp_folder.h"
#include "support/update_fixture.h"
#include "update/day_merge.h"
#include "update/ui/price_download.h"
#include "update/ui/update_host.h"
#include "update/ui/update_progress_dialog.h"

#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::answerOf;
using testing::expectSameStore;
using testing::fixtureStore;

// Waits (serving events) until the condition holds or ten seconds have passed.
template <typename Condition> bool waitFor(Condition condition) {
    // Makes at most 1000 passes of 10 ms. The condition is asked once more at the end, so one that
    // turns true during the last wait still counts.
    for (int i = 0; i < 1000 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

// The main window's part: counts what the update hands over and what the dialog showed then.
class FakeHost final : public UpdateHost {
  public:
    // Takes the store over by moving it. The label text is copied at this moment because the
    // dialog writes its summary afterwards, and the rounds test checks that order.
    void takeUpdatedStore(PriceStore&& store) override {
        ++takes;
        taken = std::move(store);
        messageAtTake = dialog ? dialog->messageLabel->text() : QString();
    }

    QPointer<UpdateProgressDialog> dialog;
    int takes = 0;
    PriceStore taken;
    QString messageAtTake;
};

// The size is passed explicitly because the encoded answer can hold zero bytes, at which a plain C
// string would end.
QByteArray bodyOf(const PriceAnswer& answer) {
    const std::string body = encodePriceAnswer(answer.days);
    return QByteArray(body.data(), static_cast<qsizetype>(body.size()));
}

// An answer of `days` plain days for the store (every live share priced), and the store
// after it.
PriceAnswer plainDays(PriceStore& store, int days) {
    // Moves the given store forward in place, so that a second call builds the days that follow
    // the first. Day k has the price 1 + k % 500 for every live share: day 0 gets 1 and day 251
    // gets 252, so neighbouring days differ and a lost or swapped day shows in the comparison.
    std::vector<DayContent> contents(static_cast<std::size_t>(days));
    for (int k = 0; k < days; ++k)
        contents[static_cast<std::size_t>(k)].prices.assign(
            static_cast<std::size_t>(store.liveCount()), static_cast<PackedPrice>(1 + k % 500));
    PriceAnswer answer = answerOf(store, contents);
    EXPECT_EQ(applyPriceAnswer(store, answer)->outcome, MergeOutcome::Merged);
    return answer;
}

// The closing space ends the number, so a longer one that merely begins with the same digits does
// not match.
QByteArray requestFor(PackedDate latest) {
    return "GET /getPrices.php?s=" + QByteArray::number(latest) + " ";
}

class UpdateRounds : public ::testing::Test {
  protected:
    void SetUp() override { QSettings("Brackenly", "Proxy").clear(); }
    // The dialog was given the host and works with it, so it has to be gone before the fixture's
    // members are destroyed. Its deletion may come later in the event loop, hence the wait.
    void TearDown() override {
        if (host.dialog) host.dialog->close();
        waitFor([&] { return !host.dialog; });
    }

    // Opens the dialog and starts the update of the store against the server.
    UpdateProgressDialog* start(const PriceStore& store, const QString& url) {
        host.dialog = new UpdateProgressDialog(host, nullptr);
        host.dialog->downloadPrices(store, QUrl(url), keyFolder.path());
        return host.dialog;
    }
    // Waits for the dialog to end with Close and returns its text.
    QString endMessage() {
        // Both signs are needed: the button reads Close and the download has stopped. The dialog
        // is looked up through the QPointer on each pass, so one that vanished gives a failed
        // expectation and an empty text.
        EXPECT_TRUE(waitFor([&] {
            return host.dialog && host.dialog->cancelButton->text() == "&Close" &&
                   !host.dialog->isDownloading();
        }));
        return host.dialog ? host.dialog->messageLabel->text() : QString();
    }

    sv::testing::TempFolder keyFolder;
    FakeHost host;
};

TEST_F(UpdateRounds, FullAnswersAreFollowedUntilTheServerHasNoMore) {
    const struct {
        const char* name;
        std::vector<int> rounds; // days per answer; 0 is the status "no new prices"
        int requests;
        int days;
    } cases[] = {
        {"a full answer, then none", {252, 0}, 2, 252},
        {"a full answer, then three days", {252, 3}, 2, 255},
        {"two full answers, then none", {252, 252, 0}, 3, 504},
        {"fewer than 252 days at once", {7}, 1, 7},
    };
    for (const auto& c : cases) {
        const PriceStore before = fixtureStore();
        PriceStore expected = before;
        QList<QByteArray> bodies;
        std::vector<PackedDate> asked;
        for (int days : c.rounds) {
            // The date is noted before plainDays moves expected on, since a request carries the
            // latest day held before its answer. For the rounds 252 and 3, the second request
            // names the last of the 252 days.
            asked.push_back(expected.marketDates[DayCount - 1]);
            bodies.append(days == 0 ? QByteArray(1, '\0') : bodyOf(plainDays(expected, days)));
        }
        testing::FakeHttpServer server(bodies);
        // A fresh host sets the take count back to 0 and drops the store of the case before.
        host = {};
        start(before, server.url());
        const QString summary = endMessage();

        // One hand-over for any number of rounds: the store arrives once, with every round merged.
        EXPECT_EQ(host.takes, 1) << c.name;
        expectSameStore(host.taken, expected);
        ASSERT_EQ(server.requests.size(), c.requests) << c.name;
        for (int r = 0; r < c.requests; ++r) {
            const QByteArray expectedLine = requestFor(asked[static_cast<std::size_t>(r)]);
            EXPECT_TRUE(server.requests[r].startsWith(expectedLine))
                << c.name << ": request " << r << " " << server.requests[r].toStdString();
        }
        const QString latest = QString::fromStdString(dateText(expected.marketDates[DayCount - 1]));
        const QString expectedText =
            QStringLiteral("%1 market days added, up to %2.\nNew issues: 0. Left the market: 0.");
        EXPECT_EQ(summary, expectedText.arg(c.days).arg(latest)) << c.name;
        EXPECT_FALSE(host.messageAtTake.contains("added")) << "the window took the store first";
        host.dialog->close();
        ASSERT_TRUE(waitFor([&] { return !host.dialog; })) << c.name;
    }
}

TEST_F(UpdateRounds, AFaultInALaterRoundDropsEveryRound) {
    const PriceStore before = fixtureStore();
    PriceStore afterFirst = before;
    const QByteArray full = bodyOf(plainDays(afterFirst, 252));
    const std::string latest = dateText(afterFirst.marketDates[DayCount - 1]);
    // Built from the starting store again, so its two days carry the dates of the first round's
    // opening days. The first of them is entry DayCount - 2 of sameAgain, the date that the error
    // below names.
    PriceStore sameAgain = before;
    const QByteArray repeated = bodyOf(plainDays(sameAgain, 2)); // the first round's days again
    const struct {
        const char* name;
        QByteArray second;
        std::string error;
    } cases[] = {
        {"an answer cut short", QByteArray("\x02", 1),
         "The price server's answer ends early (header of day 1 of 2)."},
        {"days already held", repeated,
         "The price server's answer starts on " + dateText(sameAgain.marketDates[DayCount - 2]) +
             ", not after the latest day held (" + latest + ")."},
        {"a status instead of days", QByteArray(1, '\xFE'),
         "The price server answered the request for the days after " + latest +
             " with the status 254 instead of more days."},
    };
    for (const auto& c : cases) {
        testing::FakeHttpServer server(QList<QByteArray>{full, c.second});
        host = {};
        start(before, server.url());
        EXPECT_EQ(endMessage().toStdString(), c.error + " Your prices have not been changed.")
            << c.name;
        EXPECT_EQ(server.requests.size(), 2) << c.name;
        // The first round was merged without fault, yet nothing is handed over: the rounds take
        // effect together or not at all.
        EXPECT_EQ(host.takes, 0) << c.name;
        host.dialog->close();
        ASSERT_TRUE(waitFor([&] { return !host.dialog; })) << c.name;
    }
}

TEST_F(UpdateRounds, CancelWhileMergingHandsNothingOverAndReloadsNothing) {
    PriceStore answered = fixtureStore();
    testing::FakeHttpServer server(bodyOf(plainDays(answered, 252)));
    UpdateProgressDialog* dialog = start(fixtureStore(), server.url());
    // The zero timer posts the cancel to the event loop, so it runs after the valueChanged
    // handlers have returned. The label is compared too, so that a value of 1 in another phase
    // does not trigger it.
    QObject::connect(dialog->progressBar, &QProgressBar::valueChanged, dialog, [dialog](int value) {
        if (value == 1 && dialog->messageLabel->text() == "Integrating prices")
            QTimer::singleShot(0, dialog, &UpdateProgressDialog::onCancelClicked);
    });
    EXPECT_TRUE(waitFor([&] { return !host.dialog; })) << "Cancel closes the dialog";
    EXPECT_EQ(host.takes, 0);
    EXPECT_EQ(server.requests.size(), 1) << "no further round after Cancel";
}

// One day takes the singular, and the part about shares back on the market appears only when there
// are some, as in the third case: 2 new, 1 back, 3 gone.
TEST(UpdateSummaryText, SaysWhatTheUpdateBrought) {
    const PackedDate date = packDate(17, 7, 6);
    const struct {
        UpdateSummary summary;
        QString text;
    } cases[] = {
        {{1, date, 0, 0, 0},
         "1 market day added, up to 17/7/06.\nNew issues: 0. Left the market: 0."},
        {{300, date, 12, 0, 7},
         "300 market days added, up to 17/7/06.\nNew issues: 12. Left the market: 7."},
        {{5, date, 2, 1, 3},
         "5 market days added, up to 17/7/06.\nNew issues: 2. Back on the market: 1. Left the "
         "market: 3."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateProgressDialog::summaryText(c.summary), c.text);
}

} // namespace
} // namespace sv
