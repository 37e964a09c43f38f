#pragma once

#include "core/Log.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace brenlux::test {

// Captures every log message (all categories, debug included) while it lives.
class LogCapture {
public:
    LogCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    // How many messages of `type` the app's log category `category` (its name after the common
    // prefix, e.g. "audio") has said so far.
    int count(QtMsgType type, const char* category) const
    {
        const QString name = QLatin1String(kLogPrefix) + QLatin1String(category);
        QMutexLocker lock(&m_mutex);
        int found = 0;
        for (const Entry& entry : m_entries) {
            found += entry.type == type && entry.category == name ? 1 : 0;
        }
        return found;
    }
    // True when any captured line (with its category) contains `text`.
    bool contains(const QString& text) const
    {
        QMutexLocker lock(&m_mutex);
        for (const QString& line : m_messages) {
            if (line.contains(text)) {
                return true;
            }
        }
        return false;
    }

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (LogCapture* capture = current()) {
            const QString category = QString::fromLatin1(context.category ? context.category : "");
            QMutexLocker lock(&capture->m_mutex);
            capture->m_messages.append(category + QLatin1Char(' ') + message);
            capture->m_entries.append({type, category});
        }
    }

    struct Entry {
        QtMsgType type;
        QString category;
    };
    mutable QMutex m_mutex;
    QStringList m_messages;
    QList<Entry> m_entries;
    QtMessageHandler m_previous = nullptr;
};

} // namespace brenlux::test
