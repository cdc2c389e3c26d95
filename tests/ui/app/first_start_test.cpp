// The first start in an empty folder and "Import Price Files…": the greeting, the import's
// dialog with its progress, report, refusal and Cancel, driven by clicks and keys.
#include "app/first_start_dialog.h"
#include "app/import_dialog.h"
#include "app/main_window.h"
#include "app/start_flow.h"
#include "app/window_font.h"
#include "fake_price_tools.h"
#include "store/packed.h"
#include "support/fake_prompts.h"
#include "update/ui/local_server.h"
#include "update/ui/proxy_settings.h"
#include "update/ui/update_progress_dialog.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <cerrno>
#include <csignal>

namespace sv {
namespace {

using testing::FakePriceTools;

// Checks the condition every 10 ms, 1000 times for the default 10 seconds, and once more at the
// end. qWait keeps the event loop turning, so timers, child processes and dialogs make progress
// meanwhile; a plain sleep would stall the very thing waited for.
template <typename Condition> bool waitFor(Condition condition, int seconds = 10) {
    for (int i = 0; i < seconds * 100 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

// Types a key as the keyboard sends it: to the widget that has the focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The focus is looked up at each key, since the key before may have moved it. A failed ASSERT
    // leaves only this function; the test that called it goes on.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

// Runs `act` on the modal dialog of the type once it is open and active: a dialog that a
// modal loop shows later is waited for without blocking that loop.
template <typename Dialog> void whenShown(std::function<void(Dialog*)> act) {
    // Must be called before the exec() or key press that opens the dialog, because that call
    // blocks and only its event loop can fire the timer. What `act` captures by reference has to
    // live until then.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // Not open yet, or another dialog is on top: the next tick, 20 ms later, looks again.
        if (!dialog || !dialog->isVisible()) return;
        // Stopped before `act` runs. `act` waits in event loops of its own, where a live timer
        // would fire again and run it a second time. The timer is deleted later because this is
        // its own signal being handled.
        poll->stop();
        poll->deleteLater();
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        // Keys go where the focus is: somewhere in the dialog once it is active.
        const auto focusInDialog = [dialog] {
            QWidget* focus = QApplication::focusWidget();
            return focus && focus->window() == dialog;
        };
        EXPECT_TRUE(QTest::qWaitFor(focusInDialog, 2000));
        act(dialog);
    });
    poll->start(20);
}

class FirstStartTest : public ::testing::Test {
  protected:
    testing::TempFolder home;
    testing::TempFolder files; // the investor's downloaded price files
    QString homePath() const { return QString::fromStdString(home.path().string()); }
    QString filesPath() const { return QString::fromStdString(files.path().string()); }

    void SetUp() override {
        // Settings outlive the process, so they are cleared before each test and again after it:
        // none starts with what another left behind.
        QSettings("Brackenly", "Stockvane").clear();
        useWindowFont();
    }
    void TearDown() override { QSettings("Brackenly", "Stockvane").clear(); }

    // Pickers that give the folder of downloaded files, as the file dialogs would.
    ImportPickers pickFolder(const QString& name = {}) const {
        const QString folder = name.isEmpty() ? filesPath() : filesPath() + "/" + name;
        return {[folder](QWidget*) { return QStringList{folder + "/a.csv"}; },
                [folder](QWidget*) { return folder; }};
    }

    // Waits for the import dialog to end its run and returns it.
    static ImportDialog* waitForImportEnd(ImportDialog* dialog) {
        // A run that worked turns Cancel into Close; one that was refused or cancelled enables
        // Import again. Call this only once the run has started, or an Import button still enabled
        // from before would end the wait at once.
        EXPECT_TRUE(waitFor([&] {
            return dialog->cancelButton->text() == "&Close" || dialog->importButton->isEnabled();
        }));
        return dialog;
    }
};

TEST_F(FirstStartTest, TheGreetingsChoicesByClickAndKey) {
    using Choice = FirstStartDialog::Choice;
    // `result` is what exec() returns and `expected` is the choice kept by the dialog. Both are
    // checked, since Import, Create Demo and Choose Folder all end as Accepted and only the choice
    // tells them apart.
    const struct {
        const char* name;
        std::function<void(FirstStartDialog&)> act;
        Choice expected;
        int result;
    } cases[] = {
        {"Enter takes the default, Import", [](FirstStartDialog&) { press(Qt::Key_Return); },
         Choice::Import, QDialog::Accepted},
        {"Alt+D", [](FirstStartDialog&) { press(Qt::Key_D, Qt::AltModifier); }, Choice::CreateDemo,
         QDialog::Accepted},
        {"Alt+C", [](FirstStartDialog&) { press(Qt::Key_C, Qt::AltModifier); },
         Choice::ChooseFolder, QDialog::Accepted},
        {"Escape", [](FirstStartDialog&) { press(Qt::Key_Escape); }, Choice::Quit,
         QDialog::Rejected},
        {"click Quit", [](FirstStartDialog& d) { QTest::mouseClick(d.quitButton, Qt::LeftButton); },
         Choice::Quit, QDialog::Rejected},
        {"click Create Demo",
         [](FirstStartDialog& d) { QTest::mouseClick(d.demoButton, Qt::LeftButton); },
         Choice::CreateDemo, QDialog::Accepted},
        {"Tab to Choose Folder, then Space",
         [](FirstStartDialog&) {
             // Two Tabs from the starting focus have to land on Choose Folder, so this case also
             // holds the tab order; Space then presses the button that has the focus.
             press(Qt::Key_Tab);
             press(Qt::Key_Tab);
             press(Qt::Key_Space);
         },
         Choice::ChooseFolder, QDialog::Accepted},
    };
    for (const auto& c : cases) {
        FirstStartDialog greeting(homePath());
        // Set up before exec(), which does not return until the action has closed the dialog.
        whenShown<FirstStartDialog>([&](FirstStartDialog* shown) {
            ASSERT_EQ(shown, &greeting) << c.name;
            c.act(greeting);
        });
        EXPECT_EQ(greeting.exec(), c.result) << c.name;
        EXPECT_EQ(greeting.choice(), c.expected) << c.name;
    }
}

TEST_F(FirstStartTest, TheGreetingSaysWhatIsNeededAndWhere) {
    FirstStartDialog greeting(homePath());
    EXPECT_TRUE(greeting.textLabel->text().contains("stockvane.dat"));
    EXPECT_TRUE(greeting.textLabel->text().contains(homePath()));
    // An empty folder is a normal first start, so the greeting must not sound like the window's
    // message about a damaged or missing file, which does speak of reinstalling.
    EXPECT_FALSE(greeting.textLabel->text().contains("reinstall"));
    EXPECT_EQ(greeting.importButton->text(), "&Import Price Files\u2026");
    EXPECT_EQ(greeting.demoButton->text(), "Create &Demo Market Here");
    EXPECT_EQ(greeting.chooseFolderButton->text(), "&Choose Folder\u2026");
    EXPECT_EQ(greeting.quitButton->text(), "&Quit");
}

// The whole first start: greeted, Import by key, a folder added, pounds chosen, the run's
// progress and report, Close; the folder then holds the market and the prices file.
TEST_F(FirstStartTest, ImportFromTheGreetingWritesThePricesFileFromTheMarket) {
    FakePriceTools tools;
    // Starts below any value the bar can report and keeps the highest seen, so a later reset of
    // the bar cannot hide how far it went.
    int furthest = -1; // the furthest the progress bar went
    QString report;
    whenShown<FirstStartDialog>([&](FirstStartDialog*) {
        whenShown<ImportDialog>([&](ImportDialog* dialog) {
            EXPECT_FALSE(dialog->importButton->isEnabled()) << "nothing to import yet";
            QObject::connect(dialog->progressBar, &QProgressBar::valueChanged, dialog,
                             [&](int value) { furthest = std::max(furthest, value); });
            press(Qt::Key_O, Qt::AltModifier); // Add Folder…
            // Fatal, because without a path in the list Import stays disabled and the steps after
            // it mean nothing.
            ASSERT_TRUE(waitFor([&] { return dialog->pathList->count() == 1; }));
            press(Qt::Key_U, Qt::AltModifier); // pounds
            EXPECT_TRUE(waitFor([&] { return dialog->poundsRadio->isChecked(); }));
            press(Qt::Key_I, Qt::AltModifier); // Import
            EXPECT_TRUE(waitFor([&] { return dialog->progressBar->isVisible(); }));
            EXPECT_FALSE(dialog->addFilesButton->isEnabled())
                << "the choice is fixed while it runs";
            waitForImportEnd(dialog);
            // The text is copied out here because the dialog is gone by the time it is checked.
            report = dialog->reportPane->toPlainText();
            EXPECT_TRUE(dialog->pricesWritten());
            QTest::mouseClick(dialog->cancelButton, Qt::LeftButton); // now Close
        });
        press(Qt::Key_I, Qt::AltModifier);
    });
    int status = -1;
    // Blocks through both dialogs: the actions above run inside this call, and the checks below
    // see the finished result.
    const std::optional<QString> next =
        greetFirstStart(homePath(), tools.folder.path(), pickFolder(), status);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, homePath()) << "the same folder opens, now with its prices file";
    EXPECT_TRUE(hasPricesFiles(homePath()));
    EXPECT_EQ(furthest, 3) << "the bar follows the files read";
    EXPECT_TRUE(report.contains("Median price of the last day: 120.25")) << report.toStdString();
    EXPECT_TRUE(report.contains("Exported 2 shares")) << report.toStdString();
    // The whole record is compared, so an extra call or another order fails too. market.db and
    // stockvane.dat are relative names: they reach the home folder only because the tool is run
    // there.
    EXPECT_EQ(tools.calls(), "import --db market.db --units pounds --progress " + filesPath() +
                                 "\nexport --db market.db --back 0 --out stockvane.dat\n");
    EXPECT_TRUE(usesLocalMarket(home.path())) << "updates then come from the imported market";

    testing::FakePrompts prompts;
    MainWindow window(AppPaths{home.path(), home.path(), tools.folder.path()}, prompts);
    ASSERT_TRUE(window.startedOk());
    // Row 0 is the average, so the first share is row 1. Names are padded with spaces to nine
    // characters.
    EXPECT_EQ(window.shareList()->text(1), "ALPHA    ");
}

TEST_F(FirstStartTest, ARefusedOrCancelledImportChangesNothingAndCanBeTriedAgain) {
    const struct {
        const char* name;
        const char* folder;
        bool cancel;
        const char* status;
    } cases[] = {
        {"refused", "refuse-me", false,
         "The import was refused: stockvane-priceserver: %1/refuse-me: line 3: the close 0 is not "
         "a "
         "price\nNothing was changed."},
        {"cancelled", "slow", true, "The import was cancelled. Nothing was changed."},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so calls() holds this case's calls alone. The home folder is
        // shared, so anything the refused import left there would show up in the cancelled one.
        FakePriceTools tools;
        ImportDialog dialog(homePath(), tools.folder.path(), pickFolder(c.folder));
        whenShown<ImportDialog>([&](ImportDialog*) {
            QTest::mouseClick(dialog.addFolderButton, Qt::LeftButton);
            QTest::mouseClick(dialog.importButton, Qt::LeftButton);
            if (c.cancel) {
                // The script creates market.db just before it hangs. Waiting for the file puts
                // Escape in the middle of the run, with a half-made market there to be removed;
                // pressed earlier, it would prove nothing about the clean-up.
                ASSERT_TRUE(waitFor([&] { return QFile::exists(homePath() + "/market.db"); }));
                press(Qt::Key_Escape);
            }
            waitForImportEnd(&dialog);
            // %1 stands for the folder of price files. The text for the cancelled case has no %1,
            // so arg leaves it as it is.
            EXPECT_EQ(dialog.statusLabel->text(), QString::fromLatin1(c.status).arg(filesPath()))
                << c.name;
            EXPECT_TRUE(dialog.importButton->isEnabled()) << c.name;
            EXPECT_TRUE(dialog.pathList->isEnabled()) << c.name;
            EXPECT_EQ(dialog.pathList->count(), 1)
                << c.name << ": the choice is kept for another try";
            QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << c.name;
        EXPECT_FALSE(dialog.pricesWritten()) << c.name;
        EXPECT_FALSE(QFile::exists(homePath() + "/market.db"))
            << c.name << ": no half-made market is left";
        EXPECT_FALSE(hasPricesFiles(homePath())) << c.name;
        // The export may only follow an import that worked; run after a refusal it would write a
        // prices file from no market.
        EXPECT_FALSE(tools.calls().contains("export")) << c.name;
    }
}

// Later, from the Help button's menu: the window's own prices are kept as the backup and the
// imported market's prices file opens in their place.
TEST_F(FirstStartTest, ImportFromTheHelpMenuOpensTheNewMarketsPrices) {
    FakePriceTools tools({"GAMMA"});
    EXPECT_TRUE(savePricesFile(home.path(), testing::makeStore({"OLD"})));
    // Read before the import, which moves these bytes to the backup.
    const auto oldBytes = testing::readBytes(home / "stockvane.dat");
    testing::FakePrompts prompts;
    MainWindow window(AppPaths{home.path(), home.path(), tools.folder.path()}, prompts);
    // Without these pickers the Add buttons would open real file dialogs, which the test could not
    // answer.
    window.setImportPickers(pickFolder());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    auto* menu = window.helpButton()->findChild<QMenu*>("HelpMenu");
    ASSERT_TRUE(menu);
    const QList<QAction*> entries = menu->actions();
    const qsizetype server = entries.indexOf(window.serverSettingsAction());
    // indexOf gives -1 for an action that is not in the menu, and the entry after it is indexed
    // below, so both ends are checked first.
    ASSERT_GE(server, 0);
    ASSERT_LT(server + 1, entries.size());
    EXPECT_EQ(entries[server + 1], window.importPriceFilesAction()) << "beside Server settings";
    EXPECT_EQ(window.importPriceFilesAction()->text(), "Import Price Files\u2026");

    whenShown<ImportDialog>([&](ImportDialog* dialog) {
        QTest::mouseClick(dialog->addFilesButton, Qt::LeftButton);
        QTest::mouseClick(dialog->importButton, Qt::LeftButton);
        waitForImportEnd(dialog);
        EXPECT_TRUE(dialog->pricesWritten());
        QTest::mouseClick(dialog->cancelButton, Qt::LeftButton); // Close, in place of Cancel
    });
    // press() sends the key to whatever has the focus, so something in the window must have it
    // before the shortcut is typed.
    window.shareList()->setFocus();
    // Returns only once the import dialog has been closed, so the checks that follow see the
    // finished import.
    press(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    // Only the first line, the import, matters here. No unit was chosen, so this also fixes pence
    // as the default, and Add Files passes the file itself where Add Folder passes the folder.
    EXPECT_EQ(tools.calls().section('\n', 0, 0),
              "import --db market.db --units pence --progress " + filesPath() + "/a.csv");
    EXPECT_EQ(window.shareList()->text(1), "GAMMA    ");
    // What is on show is what stockvane.dat now holds, so there is nothing to save.
    EXPECT_FALSE(window.saveButton()->isEnabled());
    EXPECT_EQ(testing::readBytes(home / "stockvane.bak"), oldBytes)
        << "Undo returns to the old prices";
}

// What a new user does: greeted in an empty home, "Create Demo Market Here", then Update
// brings the days the prices file lacks from the market, with no server started by anyone
// but the window, and none left once it has closed.
TEST_F(FirstStartTest, DemoMarketFromTheGreetingThenUpdateWithNothingElseRunning) {
    const std::filesystem::path tools = SV_BIN_DIR;
    whenShown<FirstStartDialog>([&](FirstStartDialog* greeting) {
        QTest::mouseClick(greeting->demoButton, Qt::LeftButton);
    });
    int status = -1;
    ASSERT_EQ(greetFirstStart(homePath(), tools, pickFolder(), status), homePath());
    ASSERT_TRUE(hasPricesFiles(homePath()));
    EXPECT_TRUE(QFile::exists(homePath() + "/Demo.dat"));

    testing::FakePrompts prompts;
    // Held by pointer so that the test can destroy the window and then look for the server it left
    // or did not leave.
    auto window = std::make_unique<MainWindow>(AppPaths{home.path(), home.path(), tools}, prompts);
    ASSERT_TRUE(window->startedOk());
    window->show();
    // Taken before the update, to show afterwards that the last market day has moved on.
    const PackedDate before = window->state().store.marketDates[DayCount - 1];
    QTest::mouseClick(window->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    auto* dialog = window->findChild<UpdateProgressDialog*>();
    ASSERT_TRUE(dialog);
    // Both conditions are needed: the button must say Close and the download must be over. The
    // real server gets up to 60 seconds.
    ASSERT_TRUE(waitFor(
        [&] { return dialog->cancelButton->text() == "&Close" && !dialog->isDownloading(); }, 60));
    EXPECT_TRUE(dialog->messageLabel->text().startsWith("5 market days added"))
        << dialog->messageLabel->text().toStdString();
    EXPECT_GT(window->state().store.marketDates[DayCount - 1], before);

    ASSERT_TRUE(window->runningLocalServer());
    // Kept as a number, because the server object cannot be asked once the window is gone.
    const qint64 pid = window->runningLocalServer()->processId();
    // Must be above zero: kill() takes 0 to mean the test's own process group, which always
    // exists, so the check below would pass for nothing.
    ASSERT_GT(pid, 0);
    // Signal 0 is not delivered; the call only reports whether the process exists.
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "the window's server runs while it is open";
    window->close();
    window.reset();
    // -1 with ESRCH means there is no such process. One that had ended but was not yet waited for
    // would still count as existing, so the window must also have collected it.
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), -1) << "the server stops with the window";
    EXPECT_EQ(errno, ESRCH);
}

// The real import, once stockvane-priceserver has it: the Yahoo files of the test data as one
// market, the prices file ending on their last day.
TEST_F(FirstStartTest, TheRealImportOfYahooFilesOpensTheirLastDay) {
    const QString server = QStringLiteral(SV_BIN_DIR "/stockvane-priceserver");
    QProcess help;
    help.start(server, {"--help"});
    help.waitForFinished();
    // Looks for the command's own line in the help, indented by two spaces; the word "import"
    // elsewhere in the text does not count.
    if (!QString::fromUtf8(help.readAllStandardOutput()).contains(QStringLiteral("\n  import ")))
        GTEST_SKIP() << "stockvane-priceserver has no import command in this build";
    ImportDialog dialog(homePath(), SV_BIN_DIR,
                        {[](QWidget*) { return QStringList(); },
                         [](QWidget*) { return QStringLiteral(SV_YAHOO_DATA); }});
    whenShown<ImportDialog>([&](ImportDialog*) {
        QTest::mouseClick(dialog.addFolderButton, Qt::LeftButton);
        QTest::mouseClick(dialog.importButton, Qt::LeftButton);
        // The same end of run as in waitForImportEnd, but with 60 seconds instead of 10, since the
        // real tool has real files to read.
        EXPECT_TRUE(waitFor(
            [&] {
                return dialog.cancelButton->text() == "&Close" || dialog.importButton->isEnabled();
            },
            60));
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    });
    // Its result is not looked at; pricesWritten() says whether the import worked, and the status
    // text explains it if not.
    dialog.exec();
    ASSERT_TRUE(dialog.pricesWritten()) << dialog.statusLabel->text().toStdString();
    EXPECT_FALSE(dialog.reportPane->toPlainText().isEmpty());
    // Read back from the disk rather than from a window, so this checks the file itself. The last
    // slot holds the newest day, 26 November 2020 in day/month/year order.
    const std::optional<PriceStore> store = readPricesFile(home / "stockvane.dat");
    ASSERT_TRUE(store);
    EXPECT_EQ(dateText(store->marketDates[DayCount - 1]), "26/11/20");
}

} // namespace
} // namespace sv
