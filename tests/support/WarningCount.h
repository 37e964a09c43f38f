#pragma once

#include "core/Log.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace brenlux::test {

// Counts the warnings of one of the app's log categories (its name after the common prefix, e.g.
// "audio") while it lives; every message still reaches the handler that was there before. One at
// a time: the count is kept where Qt's plain-function handler can reach it.
class WarningCount {
public:
    explicit WarningCount(const char* category)
    {
        s_category = category;
        s_count = 0;
        s_previous = qInstallMessageHandler(&WarningCount::handle);
    }
    ~WarningCount() { qInstallMessageHandler(s_previous); }
    WarningCount(const WarningCount&) = delete;
    WarningCount& operator=(const WarningCount&) = delete;

    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        const QByteArrayView name(context.category);
        if (type == QtWarningMsg && name.startsWith(kLogPrefix) && name.sliced(qstrlen(kLogPrefix)) == s_category) {
            ++s_count;
        }
        s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline const char* s_category = nullptr;
    static inline int s_count = 0;
};

} // namespace brenlux::test
