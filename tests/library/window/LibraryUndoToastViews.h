#pragma once

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "panels/toast/LibraryUndoToast.h"
#include "ui/QmlHarness.h"

#include <QQmlContext>

namespace brenlux::test {

// Undo cards over a ManualClock, each drawn by LibraryUndoToast.qml in one window: the
// document names them `toasts[0]`, `toasts[1]` ...
struct UndoToastViews {
    ManualClock clock;
    ManualScheduler scheduler {&clock};
    std::vector<std::unique_ptr<LibraryUndoToast>> toasts;
    QmlHarness harness;

    LibraryUndoToast& add(const QString& message, const QString& fullMessage, double width, int secondsLeft)
    {
        auto toast = std::make_unique<LibraryUndoToast>([this] { return clock.now(); }, [] { return false; }, scheduler);
        toast->setContent({QUuid::createUuid(), clock.now().addSecs(secondsLeft), message, fullMessage,
                           QStringLiteral("Undo removing ") + fullMessage, width});
        toast->setShown(true);
        toasts.push_back(std::move(toast));
        return *toasts.back();
    }

    // Loads `qml` with the toasts in its context as `toasts`.
    QQuickItem* load(const QString& qml, QSize size, const std::function<void(QQuickWindow&)>& prepareWindow = {})
    {
        QList<QObject*> list;
        for (const auto& toast : toasts) {
            list.append(toast.get());
        }
        harness.engine().rootContext()->setContextProperty(QStringLiteral("toasts"), QVariant::fromValue(list));
        return harness.load(qml, size, prepareWindow);
    }
};

} // namespace brenlux::test
