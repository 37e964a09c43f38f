#include "support/PanelDriver.h"

#include "app/TrayProbe.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace brenlux::test {

void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

DesktopSchemePortal::DesktopSchemePortal(bool dark)
{
    if (!m_bus.isRunning()) {
        return;
    }
    m_portal = std::make_unique<FakeDesktopPortal>(m_bus.connect(QStringLiteral("portal")));
    m_portal->set(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                  QVariant::fromValue(dark ? 1u : 2u));
}

void DesktopSchemePortal::applyTo(QProcessEnvironment& environment) const
{
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
}

PanelWindow::PanelWindow(const X11Probe& probe, QString title, QString hotKey)
    : m_probe(probe)
    , m_title(std::move(title))
    , m_hotKey(std::move(hotKey))
{
}

std::optional<std::uint32_t> PanelWindow::window() const
{
    return viewableWindow(m_probe, m_title);
}

std::optional<QRect> PanelWindow::frame() const
{
    return viewableWindowFrame(m_probe, m_title);
}

std::uint32_t PanelWindow::focused() const
{
    const std::uint32_t focus = m_probe.inputFocus();
    return focus > 1 && m_probe.windowTitle(focus) == m_title ? focus : 0;
}

bool PanelWindow::open(int timeoutMs, int settleMs)
{
    if (!waitUntil([&] { return !isShown(); }, timeoutMs)) {
        return false;
    }
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        xdotool({QStringLiteral("key"), m_hotKey});
        opened = waitUntil([&] { return focused() != 0; }, timeoutMs / 3);
    }
    if (opened) {
        pause(settleMs);
    }
    return opened;
}

QImage PanelWindow::capture(const QString& path, bool wholeScreen) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    const auto shown = window();
    if (!shown) {
        return {};
    }
    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), x11Session().display());
    import.setProcessEnvironment(environment);
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), wholeScreen ? QStringLiteral("root") : QString::number(*shown), path});
    import.waitForFinished(10000);
    return QImage(path);
}

QString screenshotPath(const QString& name, std::optional<bool> dark)
{
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    const QString scheme = !dark ? QString() : *dark ? QStringLiteral("-dark") : QStringLiteral("-light");
    return folder + QLatin1Char('/') + name + scheme + QStringLiteral(".png");
}

} // namespace brenlux::test
