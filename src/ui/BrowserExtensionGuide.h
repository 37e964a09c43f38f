#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace brenlux {

// How the user puts the Brenlux browser extension into a browser: the steps for the Chromium
// family and for Firefox ESR, and the folder that holds the extension (its unpacked folder and
// its Firefox archive). Every place that asks for the extension shows these steps through the
// kit's BrowserExtensionSteps.
class BrowserExtensionGuide : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(QString chromiumSteps READ chromiumSteps CONSTANT)
    Q_PROPERTY(QString firefoxSteps READ firefoxSteps CONSTANT)

public:
    BrowserExtensionGuide() = default;
    static BrowserExtensionGuide* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Where the extension is for this run of the app; set once at start-up.
    static void setFolder(const QString& folder);

    // The folder set at start-up; empty when there is none.
    static QString folder();
    QString chromiumSteps() const;
    QString firefoxSteps() const;

    // Shows the folder in the file manager; false when there is no folder or nothing opened it.
    Q_INVOKABLE bool openFolder() const;
};

} // namespace brenlux
