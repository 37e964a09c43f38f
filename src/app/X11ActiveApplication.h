#pragma once

#include <QObject>

#include <cstdint>
#include <optional>

struct xcb_connection_t;
class QSocketNotifier;

namespace brenlux {

// Which application is in front, from the window manager's _NET_ACTIVE_WINDOW, and how to
// bring one forward again. Works on its own xcb connection; without an X display it reports
// nothing and activates nothing.
class X11ActiveApplication final : public QObject {
    Q_OBJECT

public:
    struct Front {
        qint64 process = 0;
        // An ordinary application window (not a dock, panel, desktop or notification).
        bool regular = false;
    };

    explicit X11ActiveApplication(QObject* parent = nullptr);
    ~X11ActiveApplication() override;

    std::optional<Front> frontmost() const;
    // Activates the topmost managed window of that process (a source-2 _NET_ACTIVE_WINDOW request).
    void activate(qint64 process);

Q_SIGNALS:
    void activated(qint64 process, bool regular);

private:
    void readEvents();
    std::optional<Front> describe(std::uint32_t window) const;
    std::uint32_t atom(const char* name) const;

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_activeAtom = 0;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace brenlux
