#pragma once

#include <QObject>

namespace brenlux {

// Tells when the user's session is ending while the apps still run. Emitted at most once per
// ending; an ending that is called off arms it again. Receivers must finish their work before
// returning: the ending goes on once the signal has been handled.
class SessionEndNotifying : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void sessionEnding();
};

} // namespace brenlux
