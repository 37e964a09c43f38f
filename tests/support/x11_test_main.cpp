// GoogleTest main for X11 tests: starts a private Xvfb display with openbox, points Qt at it
// through the xcb platform, runs the tests and ends both processes, whatever the outcome.
#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    brenlux::test::installPrivateHome();
    ::testing::InitGoogleTest(&argc, argv);
    auto& session = brenlux::test::x11Session();
    if (!session.start()) {
        std::fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.errorText()));
        return 1;
    }
    qputenv("DISPLAY", session.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
    int result = 1;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    session.stop();
    return result;
}
