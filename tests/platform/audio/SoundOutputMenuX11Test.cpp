// The sound-output menu over a real sound server, popped up on the test's X display; a
// screenshot goes to <build>/screenshots/sound-output-menu.png for people to look at. The test is
// a process of its own, so it also shows when the client library is mapped: at the first pop-up.

#include "AudioTestSupport.h"

#include "platform/audio/PulseAudioOutputs.h"
#include "support/XvfbSession.h"

#include <QApplication>
#include <QCursor>
#include <QWindow>
#include <QDir>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

bool pulseLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libpulse.so.0");
}

} // namespace

TEST(SoundOutputMenuX11, PopsUpAtThePointerWithTheDefaultChecked)
{
    if (!havePulseAudio()) {
        GTEST_SKIP() << "pulseaudio is not installed (scripts/setup leaves it out where pipewire-pulse serves the desktop)";
    }
    PulseServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.pactl({"set-default-sink", "beta"}));
    AudioOutputMenu menu(std::make_shared<PulseAudioOutputs>());
    QCursor::setPos(200, 150);
    ASSERT_TRUE(waitUntil([] { return QCursor::pos() == QPoint(200, 150); }));
    EXPECT_FALSE(pulseLibraryMapped());
    menu.popUpAtPointer();
    EXPECT_TRUE(pulseLibraryMapped());
    QMenu* shown = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<QMenu*>(widget); candidate && candidate->isVisible()) {
                shown = candidate;
            }
        }
        return shown != nullptr && shown->windowHandle() && shown->windowHandle()->isExposed();
    }));
    EXPECT_EQ(shown->pos(), QPoint(200, 150));
    EXPECT_EQ(describe(shown), (QStringList {"-Sound Output", "Alpha", "*Beta"}));

    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/sound-output-menu.png");
    QFile::remove(path);
    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), x11Session().display());
    import.setProcessEnvironment(environment);
    import.start(QStringLiteral("import"), {"-window", QString::number(shown->winId()), path});
    ASSERT_TRUE(import.waitForFinished(10000));
    EXPECT_FALSE(QImage(path).isNull());
    shown->close();
}
