#pragma once

#include "core/Scheduler.h"

#include <QDateTime>
#include <QObject>
#include <QUuid>

#include <functional>

namespace brenlux {

// The card that offers to undo a removal in the ten seconds before it takes effect, as the
// library window and the panel toasts show it: the caller sets what it says and its deadline,
// and the card counts down (`progress`, from 1 to 0) from the caller's clock, redrawn at most
// 30 times a second and only while shown, and speaks itself when it comes on screen and again
// for each new pending removal. The QML view feeds the kit's NotificationToast from it.
class LibraryUndoToast final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString fullMessage READ fullMessage NOTIFY changed)
    Q_PROPERTY(QString undoLabel READ undoLabel NOTIFY changed)
    Q_PROPERTY(double width READ width NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY changed)

public:
    // Every undo deadline in the program is this far ahead.
    static constexpr double kSpanSeconds = 10;
    static constexpr std::chrono::milliseconds kFrameInterval {34};

    struct Content {
        QUuid pendingID;
        QDateTime deadline;
        QString message;
        QString fullMessage;
        QString undoLabel;
        double width = 266;
        bool operator==(const Content&) const = default;
    };

    LibraryUndoToast(std::function<QDateTime()> now, std::function<bool()> reduceMotion,
                     Scheduler& scheduler = QtScheduler::shared(), QObject* parent = nullptr);

    // The bar's fill with `remaining` seconds left: clamped to 0…10, whole seconds up under
    // reduce motion, over the span of 10 s.
    static double progressFor(double remainingSeconds, bool reduceMotion);
    // What is spoken: the full message and that undo is available.
    static QString announcement(const QString& fullMessage);

    const Content& content() const { return m_content; }
    void setContent(const Content& content);
    QString message() const { return m_content.message; }
    QString fullMessage() const { return m_content.fullMessage; }
    QString undoLabel() const { return m_content.undoLabel; }
    double width() const { return m_content.width; }
    double progress() const { return m_progress; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    bool isTicking() const { return m_frames.isActive(); }

    // What the Undo button does.
    std::function<void()> undo;
    // Speaks a text; the view sets it to postAccessibilityAnnouncement on its card.
    std::function<void(const QString&)> announce;

    Q_INVOKABLE void undoPressed();

Q_SIGNALS:
    void changed();
    void progressChanged();

private:
    void tick();
    void speak();

    std::function<QDateTime()> m_now;
    std::function<bool()> m_reduceMotion;
    Scheduler& m_scheduler;
    Content m_content;
    double m_progress = 1;
    bool m_shown = false;
    Subscription m_frames;
};

} // namespace brenlux
