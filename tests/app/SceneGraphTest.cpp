// Qt Quick windows of the app draw with the software scene graph unless the environment names
// another one: a small program that makes the app's choice shows a window on the test's X
// display and says what its first frame was drawn with.
#include "app/SceneGraphChoice.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;

const QStringList kVariables {QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("QMLSCENE_DEVICE"),
                              QStringLiteral("QSG_RHI_BACKEND")};

struct ProbeCase {
    const char* name;
    QString variable; // empty: none set
    QString value;
    const char* drawnWith;
};

QString drawnWith(const QProcessEnvironment& environment)
{
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(BRENLUX_SCENE_GRAPH_PROBE), {});
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0) {
        return QStringLiteral("no frame: ") + QString::fromLocal8Bit(probe.readAllStandardError());
    }
    return QString::fromLatin1(probe.readAllStandardOutput()).trimmed();
}

TEST(SceneGraph, SoftwareUnlessTheEnvironmentNamesAnother)
{
    const ProbeCase cases[] = {
        // The app's own choice also serves update requests without Qt's default delay.
        {"nothing named", {}, {}, "software idle 0"},
        {"own update delay", QStringLiteral("QT_QPA_UPDATE_IDLE_TIME"), QStringLiteral("7"), "software idle 7"},
        {"QT_QUICK_BACKEND=rhi", QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("rhi"), "opengl idle unset"},
        {"QSG_RHI_BACKEND=opengl", QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("opengl"), "opengl idle unset"},
        {"QT_QUICK_BACKEND=software", QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"),
         "software idle unset"},
        {"QMLSCENE_DEVICE=software", QStringLiteral("QMLSCENE_DEVICE"), QStringLiteral("software"),
         "software idle unset"},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& variable : kVariables) {
            environment.remove(variable);
        }
        environment.remove(QStringLiteral("QT_QPA_UPDATE_IDLE_TIME"));
        if (!c.variable.isEmpty()) {
            environment.insert(c.variable, c.value);
        }
        EXPECT_EQ(drawnWith(environment), QString::fromLatin1(c.drawnWith)) << c.name;
    }
}

TEST(SceneGraph, OnlyANonEmptyVariableIsAChoice)
{
    QProcessEnvironment environment;
    EXPECT_FALSE(environmentChoosesSceneGraph(environment));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QString());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    EXPECT_FALSE(environmentChoosesSceneGraph(environment));
    for (const QString& variable : kVariables) {
        QProcessEnvironment named;
        named.insert(variable, QStringLiteral("software"));
        EXPECT_TRUE(environmentChoosesSceneGraph(named)) << variable.toStdString();
    }
}

} // namespace
