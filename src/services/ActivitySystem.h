#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace brenlux {

// The application in front: its desktop id and the name people know it by.
struct FrontmostApplication {
    QString bundleIdentifier;
    QString name;
    bool operator==(const FrontmostApplication&) const = default;
};

// What the activity recorder asks of the machine: the app in front, the time since the user's
// last input, and when counting has to stop (sleep, a locked screen, an inactive session) and
// may start again. Receivers of becameInactive() finish their work before returning: the
// machine may go to sleep right after.
class ActivitySystem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<FrontmostApplication> frontmostApplication() = 0;
    virtual double secondsSinceLastInput() = 0;

signals:
    void becameInactive();
    void becameActive();
};

} // namespace brenlux
