#pragma once

#include "system/RunningAppInstance.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux::test {

// A running app that a test describes field by field. isSame compares the process identity
// given by `key`.
class FakeInstance : public RunningAppInstance {
public:
    qint32 pid = 0;
    QString key;
    bool terminated = false;
    bool regular = true;
    std::optional<QString> bundle;
    std::optional<QString> name;
    std::optional<QString> path;
    std::optional<QDateTime> launched;
    std::optional<QString> frontTitle;
    bool activateAnswer = true;
    int activations = 0;
    std::function<void()> onActivate;

    qint32 processIdentifier() const override { return pid; }
    bool isTerminated() const override { return terminated; }
    bool isRegular() const override { return regular; }
    std::optional<QString> bundleIdentifier() const override { return bundle; }
    std::optional<QString> localizedName() const override { return name; }
    std::optional<QString> bundlePath() const override { return path; }
    std::optional<QDateTime> launchDate() const override { return launched; }
    std::optional<QString> frontWindowTitle() const override { return frontTitle; }
    bool isSame(const RunningAppInstance& other) const override
    {
        const auto* fake = dynamic_cast<const FakeInstance*>(&other);
        return fake != nullptr && fake->key == key;
    }
    bool activate() override
    {
        ++activations;
        if (onActivate) {
            onActivate();
        }
        return activateAnswer;
    }
};

inline std::shared_ptr<FakeInstance> makeApp(qint32 pid, const QString& bundle, const QString& name = {})
{
    auto app = std::make_shared<FakeInstance>();
    app->pid = pid;
    app->key = QStringLiteral("%1/%2").arg(pid).arg(bundle);
    if (!bundle.isEmpty()) {
        app->bundle = bundle;
    }
    app->name = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    return app;
}

} // namespace brenlux::test
