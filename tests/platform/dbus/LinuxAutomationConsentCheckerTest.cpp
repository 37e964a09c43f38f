#include "platform/dbus/LinuxAutomationConsentChecker.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

const QString kSpotify = QStringLiteral("com.spotify.client");
const QString kChrome = QStringLiteral("com.google.Chrome");
const QString kBrave = QStringLiteral("com.brave.Browser");

TEST(LinuxConsent, BrowserNeedsTheNativeHostAndUnknownTargetsGiveNone)
{
    LinuxAutomationConsentChecker checker;
    EXPECT_EQ(checker.consent("org.example.Unknown"), std::nullopt);
    EXPECT_EQ(checker.consent("com.apple.Safari"), std::nullopt); // no Linux form
    EXPECT_EQ(checker.consent(kBrave), AutomationConsent::notAsked);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + "/BraveSoftware/Brave-Browser/NativeMessagingHosts";
    QDir().mkpath(folder);
    QFile manifest(folder + "/" + LinuxAutomationConsentChecker::nativeHostFileName());
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write("{}");
    manifest.close();
    EXPECT_EQ(checker.consent(kBrave), AutomationConsent::allowed);
    EXPECT_EQ(LinuxAccessAsking().ask(kChrome), AutomationConsent::notAsked);
    // Without a session bus a media player's state cannot be learned, and is never "allowed".
    EXPECT_NE(checker.consent(kSpotify), AutomationConsent::allowed);
}

} // namespace
