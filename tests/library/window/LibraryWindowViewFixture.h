#pragma once

// The library window's view drawn offscreen over a real library model, a settings model and the
// window's presenter, for the view tests.
#include "left_panel/views/LeftPanelViews.h"
#include "library/LibraryRows.h"
#include "library/window/LibraryWindowPresenter.h"
#include "preferences/SettingsModel.h"
#include "settings/SettingsViews.h"
#include "ui/ForcedAppearance.h"
#include "ui/QmlHarness.h"

#include <QQmlContext>
#include <QTest>

#include <gtest/gtest.h>

namespace brenlux::test {

// The view inside an item that counts the Escape presses reaching it.
constexpr char kView[] = R"(
import QtQuick
import "qrc:/library/window"
FocusScope {
    id: outer
    property int escapes: 0
    width: %1
    height: %2
    focus: true
    Keys.onEscapePressed: escapes++
    LibraryWindowView {
        objectName: "libraryView"
        anchors.fill: parent
        library: libraryPresenter
    }
}
)";

struct View {
    explicit View(LibraryOverviewContent content = {})
        : library(std::move(content))
        , presenter(*library.model, settings, [] { return false; }, library.scheduler)
    {
        prepareLeftPanelViews(harness.engine());
        prepareSettingsViews(harness.engine());
        harness.engine().rootContext()->setContextProperty(QStringLiteral("libraryPresenter"), &presenter);
    }

    QQuickItem* load(QSize size = QSize(840, 795))
    {
        return harness.load(QString::fromLatin1(kView).arg(size.width()).arg(size.height()), size,
                            [](QQuickWindow& window) { forceDarkAppearance(window); });
    }
    QQuickItem* find(const char* name) const { return harness.find(QString::fromLatin1(name)); }
    void click(const char* name)
    {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name;
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, test::QmlHarness::centreOf(item));
        QCoreApplication::processEvents();
    }
    void key(Qt::Key key)
    {
        QTest::keyClick(harness.window(), key);
        QCoreApplication::processEvents();
    }
    // Lets the turns queued with Qt.callLater run.
    static void nextTurns()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }
    QQuickItem* focused() const { return harness.window()->activeFocusItem(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }

    test::LibraryFixture library;
    SettingsModel settings;
    LibraryWindowPresenter presenter;
    test::QmlHarness harness;
};

} // namespace brenlux::test
