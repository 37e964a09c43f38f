#pragma once

#include "panels/SidePanelPresenting.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace brenlux::test {

// Records what the coordinator asks of a panel; the animated completions wait until the
// test runs them (or run at once for a close of a panel that is off screen).
class FakePresenter final : public SidePanelPresenting {
public:
    QStringList calls;
    std::function<void()> openCompletion;
    std::function<void()> closeCompletion;
    bool onScreen = false;

    void open(std::function<void()> completion) override
    {
        calls << QStringLiteral("open");
        onScreen = true;
        openCompletion = std::move(completion);
    }
    void close(std::function<void()> completion) override
    {
        calls << QStringLiteral("close");
        if (!onScreen) {
            completion();
            return;
        }
        closeCompletion = std::move(completion);
    }
    void showImmediately() override
    {
        calls << QStringLiteral("show");
        onScreen = true;
    }
    void hideImmediately() override
    {
        calls << QStringLiteral("hide");
        onScreen = false;
    }
    void suspend() override
    {
        calls << QStringLiteral("suspend");
        onScreen = false;
    }

    void finishOpen() { std::exchange(openCompletion, nullptr)(); }
    void finishClose() { std::exchange(closeCompletion, nullptr)(); }
};

} // namespace brenlux::test
