#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace brenlux {

// A failure of a frame driver; diagnostics only.
struct MorphDriverError {
    enum class Kind {
        startFailed,            // no frames can be delivered on this thread
        displaySelectionFailed, // the panel's screen is unknown; frames tick at the default rate
        retargetFailed,         // the new screen is unknown; the rate stays as it was
    };
    Kind kind = Kind::startFailed;
    QString detail;

    QString description() const;
    bool operator==(const MorphDriverError&) const = default;
};

// The outcome of starting a driver: a hard failure (not started) or a start with an
// optional soft failure.
struct MorphDriverStart {
    bool started = false;
    std::optional<MorphDriverError> failure;

    static MorphDriverStart ok(std::optional<MorphDriverError> soft = std::nullopt) { return {true, std::move(soft)}; }
    static MorphDriverStart failed(MorphDriverError error) { return {false, std::move(error)}; }
};

// Calls a panel presentation once per display refresh while a morph runs. Frames arrive on
// the main thread; a frame callback that answers false stops the driver.
class MorphFrameDriver {
public:
    using FrameCallback = std::function<bool()>;

    virtual ~MorphFrameDriver() = default;
    // `display` is the name of the panel's screen, or none.
    virtual MorphDriverStart start(const std::optional<QString>& display, FrameCallback onTick) = 0;
    virtual void stop() = 0;
    virtual std::optional<MorphDriverError> retarget(const std::optional<QString>& display) = 0;
};

// The live driver: a precise Qt timer on the main thread at the refresh rate of the panel's
// screen. It does not wait for the window to be exposed, so the first frame of an opening
// comes one refresh after the start whatever the window manager and compositor do.
class TimerFrameDriver final : public MorphFrameDriver {
public:
    // The default rate when a screen reports none (or there is no screen).
    static constexpr double kDefaultRefreshRate = 60.0;

    TimerFrameDriver();
    ~TimerFrameDriver() override;

    MorphDriverStart start(const std::optional<QString>& display, FrameCallback onTick) override;
    void stop() override;
    std::optional<MorphDriverError> retarget(const std::optional<QString>& display) override;

    bool isRunning() const;
    int intervalMs() const;
    std::optional<QString> selectedDisplay() const { return m_selectedDisplay; }

    // The refresh rate of the named screen (none when no screen has that name).
    static std::optional<double> refreshRate(const QString& display);

private:
    void applyRate(double hz);
    void fire();

    std::unique_ptr<QTimer> m_timer;
    FrameCallback m_onTick;
    std::optional<QString> m_selectedDisplay;
};

} // namespace brenlux
