#pragma once

#include "settings/SettingsHarness.h"
#include "support/FixtureHome.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <utility>

namespace brenlux::test {

// Reads the open AI service page of a settings harness.
class ServicePageProbe {
public:
    explicit ServicePageProbe(SettingsHarness& harness)
        : m_harness(harness)
    {
    }

    // The text of a visible item; empty when it is absent or hidden.
    QString text(const QString& objectName) const
    {
        QQuickItem* item = m_harness.find(objectName);
        return item != nullptr && item->isVisible() ? item->property("text").toString() : QString();
    }
    bool shows(const QString& objectName) const
    {
        QQuickItem* item = m_harness.find(objectName);
        return item != nullptr && item->isVisible();
    }
    // The account row's value; empty while the row is hidden.
    QString account() const
    {
        QQuickItem* row = m_harness.find(QStringLiteral("serviceAccount"));
        if (row == nullptr || !row->isVisible() || row->childItems().isEmpty()) {
            return QString();
        }
        return row->childItems().last()->property("text").toString();
    }
    // The page's buttons, in the order of the fixed list of actions.
    QStringList actions() const
    {
        QStringList shown;
        for (const char* action : {"connect", "signIn", "signInAgain", "refresh", "disconnect"}) {
            if (shows(QStringLiteral("serviceAction-%1").arg(QLatin1String(action)))) {
                shown << QString::fromLatin1(action);
            }
        }
        return shown;
    }
    // Clicks a button of the page once the row is laid out (its place holds between two passes of
    // the event loop); false when it is not shown.
    bool press(const QString& action) const
    {
        QQuickItem* item = nullptr;
        QPointF last(-1, -1);
        const bool steady = waitUntil([&] {
            m_harness.settle();
            item = m_harness.find(QStringLiteral("serviceAction-") + action);
            if (item == nullptr || !item->isVisible()) {
                return false;
            }
            const QPointF place = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            return std::exchange(last, place) == place;
        }, 3000);
        if (!steady) {
            return false;
        }
        m_harness.click(item);
        return true;
    }
    bool waitForStatus(const QString& status, int timeoutMs = 15000) const
    {
        return waitUntil([&] { return text(QStringLiteral("serviceStatusText")) == status; }, timeoutMs);
    }
    // The view the page area shows, by its file name without ".qml"; empty while loading.
    QString view() const
    {
        QQuickItem* loader = m_harness.find(QStringLiteral("settingsPage"));
        if (loader == nullptr || loader->property("item").value<QQuickItem*>() == nullptr) {
            return QString();
        }
        return loader->property("source").toUrl().fileName().chopped(4);
    }
    bool waitForView(const QString& name) const
    {
        return waitUntil([&] { return view() == name; });
    }

private:
    SettingsHarness& m_harness;
};

} // namespace brenlux::test
