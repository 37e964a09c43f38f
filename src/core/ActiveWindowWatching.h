#pragma once

#include <QObject>

namespace brenlux {

// Tells when the desktop's active window changes (to another window, or to none). Without a
// desktop to watch it says nothing.
class ActiveWindowWatching : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void activeWindowChanged();
};

} // namespace brenlux
