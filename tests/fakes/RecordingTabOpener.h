#pragma once

#include "persistence/LastSession.h"

#include <QStringList>
#include <QUrl>

namespace brenlux::test {

// Records each request as "<app id>: <address> <address> ...".
class RecordingTabOpener final : public SessionTabOpening {
public:
    void open(const QList<QUrl>& urls, const QString& bundleIdentifier) override
    {
        QStringList texts;
        for (const QUrl& url : urls) {
            texts << url.toString();
        }
        requests << bundleIdentifier + QStringLiteral(": ") + texts.join(QLatin1Char(' '));
    }

    QStringList requests;
};

} // namespace brenlux::test
