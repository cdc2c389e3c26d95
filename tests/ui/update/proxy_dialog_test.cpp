/*
 * Drives the proxy dialog with simulated mouse clicks and checks the messages, the stored settings
 * and the key file that result. The fixture gives each test its own key folder and empties the
 * settings before and after, because QSettings outlives a dialog and a test. A test calls open,
 * mostly fills the fields, then clicks OK; messages land in the errors list through the callback.
 * Some tests open a second dialog on the same settings to see what is read back.
 */
#include "support/temp_folder.h"
#include "update/ui/proxy_dialog.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sv {
namespace {

class ProxyDialogTest : public ::testing::Test {
  protected:
    testing::TempFolder keys;
    QStringList errors;
    // Turns null when the dialog is deleted, so a test can tell whether it still exists and the
    // delete in TearDown is harmless either way.
    QPointer<ProxyDialog> dialog;

    void SetUp() override { QSettings("Brackenly", "Proxy").clear(); }
    void TearDown() override {
        delete dialog.data();
        QSettings("Brackenly", "Proxy").clear();
        QSettings("Brackenly", "Stockvane").clear();
    }
    ProxyDialog& open() {
        dialog = new ProxyDialog(keys.path(),
                                 [this](QWidget*, const QString& text) { errors.append(text); });
        return *dialog;
    }
    // Needs an open dialog. A box is clicked just when its state differs, since a click toggles
    // it; the use-proxy box comes first because unticking it also clears authorization.
    void fill(bool useProxy, bool authorization, const QString& port, const QString& user,
              const QString& password) {
        if (dialog->useProxyCheck->isChecked() != useProxy)
            QTest::mouseClick(dialog->useProxyCheck, Qt::LeftButton);
        if (dialog->authorizationCheck->isChecked() != authorization)
            QTest::mouseClick(dialog->authorizationCheck, Qt::LeftButton);
        dialog->addressEdit->setText("proxy.example");
        dialog->portEdit->setText(port);
        dialog->usernameEdit->setText(user);
        dialog->passwordEdit->setText(password);
    }
    // Gives an invalid QVariant when the key is absent, which tells a value that was not stored
    // from a stored 0.
    QVariant stored(const char* key) { return QSettings("Brackenly", "Proxy").value(key); }
};

struct PortCase {
    const char* text;
    bool accepted;
};

TEST_F(ProxyDialogTest, PortMustBeAWholeNumberUpTo65535) {
    const PortCase cases[] = {{"0", true},      {"8080", true}, {"65535", true}, {"", false},
                              {"65536", false}, {"-1", false},  {"80a", false}};
    for (const auto& c : cases) {
        errors.clear();
        open();
        fill(true, false, c.text, "", "");
        QTest::mouseClick(dialog->okButton, Qt::LeftButton);
        if (c.accepted) {
            EXPECT_TRUE(errors.isEmpty()) << c.text;
            // The port sits above two flag bits: use of the proxy is 1, authorization is 2 and the
            // port is multiplied by 4. Port 8080 without authorization gives 1 + 32320 = 32321.
            EXPECT_EQ(stored("Options").toUInt(), 1u + QString(c.text).toUInt() * 4u) << c.text;
        } else {
            EXPECT_EQ(errors, QStringList{"Invalid port number."}) << c.text;
            EXPECT_TRUE(dialog && dialog->isVisible()) << "the dialog stays open";
        }
        // A refused port leaves the dialog open, so it is removed here before the next round
        // replaces the pointer.
        delete dialog.data();
    }
}

TEST_F(ProxyDialogTest, AuthorizationNeedsUserAndPassword) {
    open();
    fill(true, true, "80", "", "pw");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    // The same dialog is still open after the first refusal, so the second click adds to the same
    // list and the order of the messages is checked too.
    fill(true, true, "80", "alice", "");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(errors, (QStringList{"Username missing.", "Password missing."}));
    EXPECT_FALSE(stored("Options").isValid()) << "nothing is stored";
}

TEST_F(ProxyDialogTest, UntickingUseProxyClearsAuthorizationAndStoresZero) {
    open();
    fill(true, true, "3128", "alice", "pw");
    EXPECT_TRUE(dialog->grpAuthorization->isVisibleTo(dialog));
    QTest::mouseClick(dialog->useProxyCheck, Qt::LeftButton);
    EXPECT_FALSE(dialog->authorizationCheck->isChecked());
    EXPECT_FALSE(dialog->grpAuthorization->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->portEdit->isEnabled());
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(stored("Options").toUInt(), 0u);
    EXPECT_EQ(stored("Address").toString(), "proxy.example") << "written even when unused";
}

TEST_F(ProxyDialogTest, PasswordIsNeverStoredInClearAndReadsBack) {
    open();
    fill(true, true, "3128", "alice", "correct horse");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty());
    QFile file(QSettings("Brackenly", "Proxy").fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("correct horse"));
    // The same text as percent-encoding would write it, a space being %20.
    EXPECT_FALSE(text.contains("correct%20horse"));

    open();
    EXPECT_EQ(dialog->passwordEdit->text(), "correct horse");
    EXPECT_TRUE(dialog->authorizationCheck->isChecked());
    EXPECT_EQ(dialog->portEdit->text(), "3128");
}

TEST_F(ProxyDialogTest, LegacyClearPasswordKeepsWorkingAndIsProtectedAtNextOk) {
    {
        QSettings settings("Brackenly", "Proxy");
        // Both flags and port 8080: 1 + 2 + 32320 = 32323. The password goes in as plain text,
        // past the dialog.
        settings.setValue("Options", 1u + 2u + 8080u * 4u);
        settings.setValue("Username", "bob");
        settings.setValue("Password", "plain");
    }
    open();
    EXPECT_EQ(dialog->passwordEdit->text(), "plain");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_NE(stored("Password").toString(), "plain");
    EXPECT_EQ(readProxySettings(keys.path()).password, "plain");
}

TEST_F(ProxyDialogTest, PriceServerAddressIsValidatedAndStored) {
    open();
    dialog->serverEdit->setText("not a url");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1);
    dialog->serverEdit->setText("http://prices.example:9000");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(priceServerAddress(), "http://prices.example:9000");
}

TEST_F(ProxyDialogTest, SettingsFileIsReadableByTheUserAlone) {
    QSettings("Brackenly", "Proxy").setValue("Address", "left by an older version");
    const QByteArray path = QFile::encodeName(QSettings("Brackenly", "Proxy").fileName());
    // The file has to exist already with wider rights, so that the check shows OK narrowing them
    // and not just creating a new file.
    ASSERT_EQ(chmod(path.constData(), 0644), 0);
    open();
    fill(true, true, "3128", "alice", "pw");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    struct stat info {};
    ASSERT_EQ(stat(path.constData(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ProxyDialogTest, RefusedKeyFileIsReportedAndTheServerAddressIsStillSaved) {
    open();
    fill(true, true, "3128", "alice", "pw");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty());
    const std::filesystem::path key = keys / "proxy.key";
    // The first OK wrote the key file; widening its mode makes the next read refuse it.
    ASSERT_EQ(chmod(key.c_str(), 0644), 0);
    const std::string refusal =
        "The key file " + key.string() + " is refused: its mode is 0644, not 0600.";

    open();
    EXPECT_EQ(errors, QStringList{"The stored proxy password cannot be read. " +
                                  QString::fromStdString(refusal)});
    EXPECT_EQ(dialog->passwordEdit->text(), "");
    QNetworkAccessManager client;
    EXPECT_EQ(applyProxySettings(client, keys.path()),
              "The stored proxy password cannot be read. " + QString::fromStdString(refusal))
        << "a request is not sent with an empty password";

    // The list still holds the message from opening; without clearing it the comparison below
    // would see two.
    errors.clear();
    dialog->serverEdit->setText("http://prices.example:9000");
    fill(true, true, "3128", "alice", "pw");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{QString::fromStdString(refusal)});
    EXPECT_EQ(priceServerAddress(), "http://prices.example:9000");
}

} // namespace
} // namespace sv
