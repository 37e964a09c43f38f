#pragma once

// The library window's view drawn offscreen, dark, over a real library model on a manual clock
// and scheduler and the real settings model, inside an item that counts the Escape presses
// that reach it.
#include "left_panel/views/LeftPanelViews.h"
#include "workspaces/WorkspaceViews.h"
#include "library/LibraryRows.h"
#include "library/window/LibraryWindowPresenter.h"
#include "library/window/LibraryWindowViews.h"
#include "preferences/SettingsModel.h"
#include "settings/SettingsViews.h"
#include "panels/ForcedAppearance.h"
#include "ui/QmlHarness.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlProperty>
#include <QTest>

#include <gtest/gtest.h>

namespace brenlux::test {

struct LibraryWindowViewHarness {
    static constexpr char kView[] = R"(
import QtQuick
import Brenlux.LibraryWindow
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

    explicit LibraryWindowViewHarness(LibraryOverviewContent content = {})
        : library(std::move(content))
        , presenter(*library.model, settings, [] { return false; }, library.scheduler)
    {
        setLeftPanelViewsExtension(registerWorkspaceViews);
        prepareLeftPanelViews(harness.engine());
        prepareSettingsViews(harness.engine());
        prepareLibraryWindowViews(harness.engine());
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
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlHarness::centreOf(item));
        QCoreApplication::processEvents();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(harness.window(), key, modifiers);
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
    static QString accessibleName(QQuickItem* item)
    {
        return QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(item)).read().toString();
    }

    LibraryFixture library;
    SettingsModel settings;
    LibraryWindowPresenter presenter;
    QmlHarness harness;
};

} // namespace brenlux::test
