#include "FakeTabReader.h"
#include "core/Json.h"
#include "support/TestEnvironment.h"
#include "tabs/BrowserExtensionAccess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::FixedConsent;

namespace {

const QString kManifests = QStringLiteral(BRENLUX_MANIFEST_DIR);

QJsonObject readObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const auto parsed = json::parseObject(file.readAll());
    return std::holds_alternative<QJsonObject>(parsed) ? std::get<QJsonObject>(parsed) : QJsonObject {};
}

// A home folder of its own for each test: HOME and XDG_CONFIG_HOME point into it.
class BrowserAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        m_oldHome = qgetenv("HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("HOME", m_oldHome);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    QTemporaryDir home;
    std::shared_ptr<FixedConsent> extension = std::make_shared<FixedConsent>();
    std::shared_ptr<FixedConsent> others = std::make_shared<FixedConsent>();

private:
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};

TEST_F(BrowserAccess, ABrowserIsAllowedWhileAnInstancesExtensionIsConnected)
{
    BrowserExtensionAccess access(extension, kManifests, others);
    others->answers = {{"com.spotify.client", AutomationConsent::allowed}};
    struct Case {
        QString id;
        QHash<QString, AutomationConsent> extension;
        std::optional<AutomationConsent> expected;
    };
    using C = AutomationConsent;
    const std::vector<Case> cases {
        {"chromium", {{"chromium", C::allowed}}, C::allowed},
        {"chromium", {{"chromium", C::notAsked}}, C::notAsked},
        {"chromium", {{"chromium", C::notRunning}}, C::notRunning},
        // By the target's key: Chrome is the google-chrome desktop entry.
        {"com.google.Chrome", {{"google-chrome", C::allowed}}, C::allowed},
        {"com.google.Chrome", {{"chromium", C::allowed}}, C::notRunning},
        // Firefox by either of its desktop ids: one connected instance is enough.
        {"firefox-esr", {{"firefox", C::notRunning}, {"firefox-esr", C::allowed}}, C::allowed},
        {"firefox", {{"firefox", C::notRunning}, {"firefox-esr", C::notAsked}}, C::notAsked},
        // Browsers the extension cannot reach here, and apps that are no browser.
        {"com.apple.Safari", {}, std::nullopt},
        {"company.thebrowser.Browser", {}, std::nullopt},
        {"com.spotify.client", {}, C::allowed},
        {"org.example.Unknown", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        extension->answers = c.extension;
        EXPECT_EQ(access.consent(c.id), c.expected);
    }
}

TEST_F(BrowserAccess, AskingRegistersTheHostInTheBrowsersOwnFolder)
{
    BrowserExtensionAccess access(extension, kManifests);
    extension->answers = {{"chromium", AutomationConsent::notAsked}, {"brave-browser", AutomationConsent::notRunning}};
    struct Case {
        QString id;
        QString folder; // below the temporary home
        QString allowedKey;
        AutomationConsent expected;
    };
    const std::vector<Case> cases {
        {"chromium", ".config/chromium/NativeMessagingHosts", "allowed_origins", AutomationConsent::notAsked},
        {"com.brave.Browser", ".config/BraveSoftware/Brave-Browser/NativeMessagingHosts", "allowed_origins",
         AutomationConsent::notRunning},
        {"firefox-esr", ".mozilla/native-messaging-hosts", "allowed_extensions", AutomationConsent::notRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(access.ask(c.id), c.expected);
        const QJsonObject manifest = readObject(home.path() + "/" + c.folder + "/com.dorvalmenkite.brenlux.json");
        EXPECT_EQ(manifest.value("name").toString(), "com.dorvalmenkite.brenlux");
        EXPECT_EQ(manifest.value("type").toString(), "stdio");
        EXPECT_EQ(manifest.value("path").toString(), QStringLiteral(BRENLUX_BROWSER_HOST));
        EXPECT_EQ(manifest.value(c.allowedKey).toArray().size(), 1);
    }
    // Asked again: the file is replaced, not doubled.
    EXPECT_EQ(access.ask("chromium"), AutomationConsent::notAsked);
    EXPECT_EQ(QDir(home.path() + "/.config/chromium/NativeMessagingHosts").entryList(QDir::Files).size(), 1);
    // Nothing for the other browsers.
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/.config/google-chrome"));
}

TEST_F(BrowserAccess, NothingIsWrittenWithoutAManifestToCopy)
{
    QTemporaryDir empty;
    QDir().mkpath(empty.path() + "/chromium");
    QFile broken(empty.path() + "/chromium/com.dorvalmenkite.brenlux.json");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("[\"not an object\"]");
    broken.close();
    BrowserExtensionAccess access(extension, empty.path());
    EXPECT_EQ(access.ask("firefox"), AutomationConsent::notRunning); // missing
    EXPECT_EQ(access.ask("chromium"), AutomationConsent::notRunning); // not an object
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/.mozilla"));
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/.config/chromium"));
}

// The browsers know the extension by ids that follow from its manifest: Chromium's from the
// public key (the first 32 hex digits of its SHA-256, written with the letters a to p).
TEST(BrowserExtensionIds, TheHostManifestsNameTheExtensionsOwnIds)
{
    const QJsonObject extension = readObject(test::sourceDir() + "/tools/browser-extension/manifest.json");
    const QByteArray key = QByteArray::fromBase64(extension.value("key").toString().toLatin1());
    ASSERT_FALSE(key.isEmpty());
    QString chromiumID;
    for (const char digit : QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32)) {
        chromiumID += QChar('a' + QByteArray(1, digit).toInt(nullptr, 16));
    }
    const QJsonObject chromium = readObject(kManifests + "/chromium/com.dorvalmenkite.brenlux.json");
    EXPECT_EQ(chromium.value("allowed_origins").toArray(), (QJsonArray {"chrome-extension://" + chromiumID + "/"}));
    const QJsonObject firefox = readObject(kManifests + "/firefox/com.dorvalmenkite.brenlux.json");
    const QString geckoID =
        extension.value("browser_specific_settings").toObject().value("gecko").toObject().value("id").toString();
    EXPECT_FALSE(geckoID.isEmpty());
    EXPECT_EQ(firefox.value("allowed_extensions").toArray(), (QJsonArray {geckoID}));
}

} // namespace
