#include "panels/toast/LibraryUndoToast.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace brenlux {

LibraryUndoToast::LibraryUndoToast(std::function<QDateTime()> now, std::function<bool()> reduceMotion,
                                   Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
    , m_reduceMotion(std::move(reduceMotion))
    , m_scheduler(scheduler)
{
}

double LibraryUndoToast::progressFor(double remainingSeconds, bool reduceMotion)
{
    double remaining = std::clamp(remainingSeconds, 0.0, kSpanSeconds);
    if (reduceMotion) {
        remaining = std::ceil(remaining);
    }
    return remaining / kSpanSeconds;
}

QString LibraryUndoToast::announcement(const QString& fullMessage)
{
    return QCoreApplication::translate("LibraryUndoToast", "%1. Undo is available.").arg(fullMessage);
}

void LibraryUndoToast::setContent(const Content& content)
{
    if (content == m_content) {
        return;
    }
    const bool newRemoval = content.pendingID != m_content.pendingID;
    m_content = content;
    emit changed();
    tick();
    if (newRemoval && m_shown) {
        speak();
    }
}

void LibraryUndoToast::setShown(bool shown)
{
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    if (shown) {
        QPointer<LibraryUndoToast> self(this);
        m_frames = m_scheduler.scheduleRepeating(kFrameInterval, [self] {
            if (self) {
                self->tick();
            }
        });
        tick();
        speak();
    } else {
        m_frames.reset();
    }
    emit changed();
}

void LibraryUndoToast::tick()
{
    const double remaining = m_now ? m_now().msecsTo(m_content.deadline) / 1000.0 : 0;
    const double progress = progressFor(remaining, m_reduceMotion && m_reduceMotion());
    if (progress != m_progress) {
        m_progress = progress;
        emit progressChanged();
    }
}

void LibraryUndoToast::speak()
{
    if (announce) {
        announce(announcement(m_content.fullMessage));
    }
}

void LibraryUndoToast::undoPressed()
{
    if (undo) {
        undo();
    }
}

} // namespace brenlux
