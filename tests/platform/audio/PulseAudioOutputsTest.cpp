#include "platform/audio/PulseAudioLibrary.h"
#include "platform/audio/PulseAudioOutputs.h"

#include "AudioTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/LogCapture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace brenlux;
using namespace brenlux::test;


TEST(AudioOutputMenu, ItemsChecksAndChoice)
{
    auto outputs = std::make_shared<FixedOutputs>();
    AudioOutputMenu menu(outputs);
    struct Case {
        std::vector<AudioOutputDevice> devices;
        std::optional<QString> current;
        QStringList items;
    };
    const Case cases[] = {
        {{}, std::nullopt, {"-No sound outputs"}},
        {{}, QString("alpha"), {"-No sound outputs"}},
        {{{"alpha", "Speakers"}, {"beta", "Headphones"}}, QString("beta"), {"-Sound Output", "Speakers", "*Headphones"}},
        // A default the list leaves out checks nothing.
        {{{"alpha", "Speakers"}}, QString("gone"), {"-Sound Output", "Speakers"}},
        {{{"alpha", "Speakers"}}, std::nullopt, {"-Sound Output", "Speakers"}},
    };
    for (const auto& c : cases) {
        outputs->devices = c.devices;
        outputs->current = c.current;
        std::unique_ptr<QMenu> built(menu.makeMenu());
        EXPECT_EQ(built->title(), "Sound Output");
        EXPECT_EQ(describe(built.get()), c.items);
    }
    // The item carries the output's name: the choice is by name, whatever moved meanwhile.
    outputs->devices = {{"alpha", "Speakers"}, {"beta", "Headphones"}};
    std::unique_ptr<QMenu> built(menu.makeMenu());
    built->actions().at(2)->trigger();
    built->actions().at(2)->trigger(); // the default again: written again
    EXPECT_EQ(outputs->chosen, (QStringList {"beta", "beta"}));
}

namespace {

// The names of this process's threads, from procfs.
std::vector<std::string> threadNames()
{
    std::vector<std::string> names;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly)) {
            names.push_back(comm.readAll().trimmed().toStdString());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(PulseAudioLibrary, MissingLibraryOrFunctionMeansNoOutputs)
{
    struct Case {
        const char* fileName;
        bool available;
    };
    const Case cases[] = {
        {"libbrenlux-no-such-library.so.0", false},
        {"libc.so.6", false}, // there, but with none of the functions
        {"libpulse.so.0", true},
    };
    PulseServer server; // a socket of the test's own, with no server on it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        LogCapture log;
        const auto warnings = [&log] { return log.count(QtWarningMsg, "audio"); };
        const int logged = warnings();
        PulseAudioLibrary library(c.fileName);
        const PulseAudioLibrary::Functions* functions = library.functions();
        EXPECT_EQ(functions != nullptr, c.available);
        EXPECT_EQ(library.functions(), functions);
        EXPECT_EQ(warnings() - logged, c.available ? 0 : 1); // said once, not at every call

        // Over a missing library: the answers of a sound server that is not there, and no thread.
        const std::vector<std::string> threads = threadNames();
        PulseAudioOutputs outputs(library, std::chrono::milliseconds(200));
        EXPECT_TRUE(outputs.outputDevices().empty());
        EXPECT_FALSE(outputs.defaultOutputDevice());
        outputs.setDefaultOutputDevice("alpha");
        EXPECT_EQ(threadNames().size(), threads.size() + (c.available ? 1 : 0));
        EXPECT_EQ(warnings() - logged, c.available ? 0 : 1);
    }
}

TEST(PulseAudioOutputs, StartsItsThreadWithTheFirstCallNotWhenMade)
{
    PulseServer server; // a socket of the test's own: nothing of the machine's sound is reached
    const std::vector<std::string> before = threadNames();
    auto outputs = std::make_unique<PulseAudioOutputs>(std::chrono::milliseconds(200));
    EXPECT_EQ(threadNames(), before);
    // Asked, with no server there: no outputs, and the loop's thread now runs.
    EXPECT_TRUE(outputs->outputDevices().empty());
    EXPECT_EQ(threadNames().size(), before.size() + 1);
    outputs.reset();
    EXPECT_EQ(threadNames(), before);
}

TEST(PulseAudioOutputs, RealServer)
{
    if (!havePulseAudio()) {
        GTEST_SKIP() << "pulseaudio is not installed (scripts/setup leaves it out where pipewire-pulse serves the desktop)";
    }
    PulseServer server;
    ASSERT_TRUE(server.start());
    PulseAudioOutputs outputs;
    const std::vector<AudioOutputDevice> expected {{"alpha", "Alpha"}, {"beta", "Beta"}};
    EXPECT_EQ(outputs.outputDevices(), expected);
    EXPECT_EQ(outputs.defaultOutputDevice(), "alpha");

    auto shared = std::shared_ptr<PulseAudioOutputs>(&outputs, [](PulseAudioOutputs*) {});
    AudioOutputMenu menu(shared);
    std::unique_ptr<QMenu> built(menu.makeMenu());
    EXPECT_EQ(describe(built.get()), (QStringList {"-Sound Output", "*Alpha", "Beta"}));
    built->actions().at(2)->trigger();
    EXPECT_EQ(outputs.defaultOutputDevice(), "beta");

    // An output unplugged between the menu and the choice: the choice changes nothing.
    std::unique_ptr<QMenu> again(menu.makeMenu());
    ASSERT_TRUE(server.pactl({"set-default-sink", "alpha"}));
    ASSERT_TRUE(server.pactl({"unload-module", "module-null-sink"}));
    ASSERT_TRUE(server.pactl({"load-module", "module-null-sink", "sink_name=gamma", "sink_properties=device.description=Gamma"}));
    again->actions().at(2)->trigger(); // "Beta", gone
    EXPECT_EQ(outputs.outputDevices(), (std::vector<AudioOutputDevice> {{"gamma", "Gamma"}}));
    EXPECT_EQ(outputs.defaultOutputDevice(), "gamma");

    // The server gone: no outputs, promptly; back: answers again.
    server.stop();
    EXPECT_TRUE(outputs.outputDevices().empty());
    EXPECT_FALSE(outputs.defaultOutputDevice());
    outputs.setDefaultOutputDevice("gamma");
    std::unique_ptr<QMenu> empty(menu.makeMenu());
    EXPECT_EQ(describe(empty.get()), QStringList {"-No sound outputs"});
    ASSERT_TRUE(server.start());
    EXPECT_EQ(outputs.outputDevices(), expected);
}
