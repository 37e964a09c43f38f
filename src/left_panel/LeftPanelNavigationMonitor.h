#pragma once

#include <QPointer>
#include <QQuickItem>

#include <cstdint>
#include <functional>
#include <optional>

namespace brenlux {

class LeftPanelModel;

// An invisible item behind the left panel's surface. While it is in a window it installs a key
// handler on the application's key monitor and hands arrow keys and Return to the model, only
// while that window has the keyboard focus and the panel is presented. It never takes clicks.
class LeftPanelNavigationMonitor final : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QObject* model READ modelObject WRITE setModelObject NOTIFY modelChanged)

public:
    // The application's key monitor: a handler gets the stored key code and the key-event
    // flags and answers whether it consumed the press.
    using KeyHandler = std::function<bool(std::uint16_t keyCode, std::uint64_t modifierFlags)>;
    struct KeyMonitor {
        std::function<std::optional<std::uint64_t>(KeyHandler)> install;
        std::function<void(std::uint64_t token)> remove;
    };

    // One handler on a key monitor while the hook holds it; removed with the hook.
    class KeyMonitorHook {
    public:
        KeyMonitorHook() = default;
        KeyMonitorHook(const KeyMonitorHook&) = delete;
        KeyMonitorHook& operator=(const KeyMonitorHook&) = delete;
        ~KeyMonitorHook() { remove(); }
        // Installs `handler` unless one is installed already.
        void install(const KeyMonitor& monitor, KeyHandler handler);
        void remove();
        bool isInstalled() const { return m_token.has_value(); }

    private:
        KeyMonitor m_monitor;
        std::optional<std::uint64_t> m_token;
    };

    explicit LeftPanelNavigationMonitor(QQuickItem* parent = nullptr);
    ~LeftPanelNavigationMonitor() override;

    // The monitor every new item uses (the app sets it once at start-up).
    static void setDefaultKeyMonitor(KeyMonitor monitor);
    static const KeyMonitor& defaultKeyMonitor();

    // Whether the key was consumed: arrows move the selection, Return and keypad Enter activate
    // it, Right hands the keyboard to the right panel while the search field is empty.
    static bool handleKey(std::uint16_t keyCode, std::uint64_t modifierFlags, LeftPanelModel& model);

    LeftPanelModel* model() const;
    void setModel(LeftPanelModel* model);
    bool isMonitorInstalled() const { return m_hook.isInstalled(); }

Q_SIGNALS:
    void modelChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QObject* modelObject() const;
    void setModelObject(QObject* model);
    void installMonitor();

    QPointer<LeftPanelModel> m_model;
    KeyMonitor m_monitor;
    KeyMonitorHook m_hook;
};

} // namespace brenlux
