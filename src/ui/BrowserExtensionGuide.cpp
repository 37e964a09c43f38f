#include "ui/BrowserExtensionGuide.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace brenlux {

namespace {

QString& storedFolder()
{
    static QString folder;
    return folder;
}

} // namespace

BrowserExtensionGuide* BrowserExtensionGuide::create(QQmlEngine*, QJSEngine*)
{
    return new BrowserExtensionGuide();
}

QString BrowserExtensionGuide::folder()
{
    return storedFolder();
}

void BrowserExtensionGuide::setFolder(const QString& folder)
{
    storedFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString BrowserExtensionGuide::chromiumSteps() const
{
    return tr("Chromium, Chrome, Brave or Edge: open chrome://extensions in the browser, turn on Developer mode, "
              "choose Load unpacked and pick the folder %1. The browser keeps the extension when it restarts.")
        .arg(QDir::toNativeSeparators(folder() + QStringLiteral("/unpacked")));
}

QString BrowserExtensionGuide::firefoxSteps() const
{
    const QString archive = QDir::toNativeSeparators(folder() + QStringLiteral("/brenlux-firefox.xpi"));
    return tr("Firefox ESR takes the extension unsigned. To keep it: open about:config, set "
              "xpinstall.signatures.required to false, then in about:addons choose Install Add-on From File from the "
              "gear menu and pick %1. To try it until Firefox quits: open about:debugging, choose This Firefox, then "
              "Load Temporary Add-on and pick the same file. Other Firefox releases take it only as a temporary "
              "add-on.")
        .arg(archive);
}

bool BrowserExtensionGuide::openFolder() const
{
    return !folder().isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(folder()));
}

} // namespace brenlux
