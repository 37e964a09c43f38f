// The tree that `cmake --install` makes, installed into a temporary prefix: the menu entry and
// the AppStream file pass their validators, the icon theme has every size, the browser manifests
// name the installed host, the installed executable finds its helpers and runs (on a Wayland
// session too, through XWayland), and the login item of the installed copy starts the installed
// executable. The Debian package made by cpack: its dependencies, those of what the app loads
// without linking it, and its tree.
#include "app/BrenluxProcess.h"
#include "app/InstalledPrefix.h"
#include "BuildNumber.h"
#include "services/login/LoginItemService.h"
#include "platform/atspi/AtSpiAccessibleTree.h"
#include "platform/dbus/AtSpiAccessibility.h"
#include "io/proc/ProcessInfo.h"
#include "services/MediaRemoteAdapterFiles.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

using namespace brenlux;

const QString kId = QStringLiteral("com.dorvalmenkite.brenlux");

using test::runProgram;

class InstalledTree : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<test::InstalledPrefix>(QStringLiteral(BRENLUX_CMAKE),
                                                           QStringLiteral(BRENLUX_BUILD_TREE));
    }
    static void TearDownTestSuite() { s_prefix.reset(); }

    void SetUp() override { ASSERT_TRUE(s_prefix->isInstalled()); }

    static QString path(const QString& relative) { return s_prefix->path(relative); }
    static QString executable() { return s_prefix->executable(); }

    static std::unique_ptr<test::InstalledPrefix> s_prefix;
};

std::unique_ptr<test::InstalledPrefix> InstalledTree::s_prefix;

TEST_F(InstalledTree, TheMenuEntryAndTheAppStreamFileValidateAndNameTheInstalledProgram)
{
    const QString entry = path(QStringLiteral("share/applications/") + kId + QStringLiteral(".desktop"));
    QByteArray output;
    EXPECT_EQ(runProgram(QStringLiteral("desktop-file-validate"), {entry}, output), 0) << output.constData();
    EXPECT_TRUE(output.trimmed().isEmpty()) << output.constData();

    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The prefix holds a space: the program is quoted.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"") + executable() + QStringLiteral("\"\n"))) << qPrintable(text);
    for (const char* line : {"\nIcon=com.dorvalmenkite.brenlux\n", "\nStartupWMClass=Brenlux\n", "\nCategories=Utility;\n"}) {
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
    }

    const QString metainfo = path(QStringLiteral("share/metainfo/") + kId + QStringLiteral(".metainfo.xml"));
    EXPECT_EQ(runProgram(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo},
                  output),
              0)
        << output.constData();
}

// What the build folder holds: every path with its size, time and owner, but the install's own
// list of what it installed.
QMap<QString, QString> buildFolderSnapshot()
{
    QMap<QString, QString> snapshot;
    const QString root = QStringLiteral(BRENLUX_BUILD_TREE);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        // The tests' own output (ctest's logs in Testing/, other tests' screenshots) changes while
        // tests run.
        if (relative == QLatin1String("install_manifest.txt") || relative.startsWith(QLatin1String("Testing/"))
            || relative == QLatin1String("screenshots") || relative.startsWith(QLatin1String("screenshots/"))) {
            continue;
        }
        const QFileInfo info = it.fileInfo();
        snapshot.insert(relative, QStringLiteral("%1 %2 %3").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()).arg(info.ownerId()));
    }
    return snapshot;
}

// Installing leaves the build folder as it was: nothing is made or rewritten there, so a later
// install by another user (after `sudo cmake --install`) or at the same time to another prefix
// meets no file of this one. Two installs run at once, to two prefixes, and each names its own.
TEST_F(InstalledTree, InstallingLeavesTheBuildFolderAsItWas)
{
    const QMap<QString, QString> before = buildFolderSnapshot();
    std::vector<std::unique_ptr<QTemporaryDir>> prefixes;
    std::vector<std::unique_ptr<QProcess>> installs;
    for (int i = 0; i < 2; ++i) {
        prefixes.push_back(std::make_unique<QTemporaryDir>());
        ASSERT_TRUE(prefixes.back()->isValid());
        installs.push_back(std::make_unique<QProcess>());
        installs.back()->setProcessChannelMode(QProcess::MergedChannels);
        installs.back()->start(QStringLiteral(BRENLUX_CMAKE),
                               {QStringLiteral("--install"), QStringLiteral(BRENLUX_BUILD_TREE), QStringLiteral("--prefix"),
                                prefixes.back()->path()});
    }
    for (std::size_t i = 0; i < installs.size(); ++i) {
        ASSERT_TRUE(installs[i]->waitForFinished(120000 * test::timeScale()));
        EXPECT_EQ(installs[i]->exitCode(), 0) << installs[i]->readAll().constData();
        const QString name = kId + QStringLiteral(".json");
        QFile manifest(prefixes[i]->path() + QStringLiteral("/etc/chromium/native-messaging-hosts/") + name);
        ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(manifest.readAll()).object().value(QStringLiteral("path")).toString(),
                  prefixes[i]->path() + QStringLiteral("/libexec/brenlux/brenlux-browser-host"));
    }
    const QMap<QString, QString> after = buildFolderSnapshot();
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.value(it.key()) != it.value()) {
            changed << it.key();
        }
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key())) {
            changed << it.key();
        }
    }
    EXPECT_TRUE(changed.isEmpty()) << qPrintable(changed.join(QLatin1Char('\n')));
}

// The installed program finds what it needs where it was installed: it names no path of the
// build folder.
TEST_F(InstalledTree, TheInstalledProgramNamesNoPathOfTheBuildFolder)
{
    for (const QString& program : {executable(), path(QStringLiteral("libexec/brenlux/brenlux-now-playing")),
                                   path(QStringLiteral("libexec/brenlux/brenlux-browser-host"))}) {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(program);
        EXPECT_FALSE(file.readAll().contains(QByteArrayLiteral(BRENLUX_BUILD_TREE))) << qPrintable(program);
    }
}

TEST_F(InstalledTree, TheIconThemeHoldsTheMarkScalableAndAtEverySize)
{
    const QString scalable = path(QStringLiteral("share/icons/hicolor/scalable/apps/") + kId + QStringLiteral(".svg"));
    EXPECT_TRUE(QFileInfo(scalable).isFile()) << qPrintable(scalable);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString png = path(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + kId + QStringLiteral(".png"));
        const QImage image(png);
        ASSERT_FALSE(image.isNull()) << qPrintable(png);
        EXPECT_EQ(image.size(), QSize(size, size)) << qPrintable(png);
        // Drawn: the mark's gradient in the middle, its rounded corner transparent.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)) > 0 && qAlpha(image.pixel(0, 0)) < 255, true) << size;
    }
}

TEST_F(InstalledTree, TheBrowserManifestsNameTheInstalledHost)
{
    const QString host = path(QStringLiteral("libexec/brenlux/brenlux-browser-host"));
    EXPECT_TRUE(QFileInfo(host).isExecutable());
    const QString name = kId + QStringLiteral(".json");
    const QStringList manifests {
        QStringLiteral("share/brenlux/native-messaging-hosts/chromium/") + name,
        QStringLiteral("share/brenlux/native-messaging-hosts/firefox/") + name,
        QStringLiteral("etc/chromium/native-messaging-hosts/") + name,
        QStringLiteral("etc/opt/chrome/native-messaging-hosts/") + name,
        QStringLiteral("lib/mozilla/native-messaging-hosts/") + name,
    };
    for (const QString& relative : manifests) {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(relative);
        const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(manifest.value(QStringLiteral("path")).toString(), host) << qPrintable(relative);
        EXPECT_EQ(manifest.value(QStringLiteral("name")).toString(), kId) << qPrintable(relative);
    }
    // The unpacked folder is what the Chromium family loads: its manifest holds none of the keys
    // only Firefox reads, which that browser's extensions page would list as warnings.
    QFile unpacked(path(QStringLiteral("share/brenlux/browser-extension/unpacked/manifest.json")));
    ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
    const QJsonObject extension = QJsonDocument::fromJson(unpacked.readAll()).object();
    const QJsonObject background = extension.value(QStringLiteral("background")).toObject();
    EXPECT_EQ(background.value(QStringLiteral("service_worker")).toString(), "background.js");
    EXPECT_FALSE(background.contains(QStringLiteral("scripts")));
    EXPECT_FALSE(extension.contains(QStringLiteral("browser_specific_settings")));
    EXPECT_FALSE(extension.value(QStringLiteral("key")).toString().isEmpty()) << "the key gives the extension its id";
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("share/brenlux/browser-extension/unpacked/background.js"))).isFile());
}

TEST_F(InstalledTree, TheLoginItemOfTheInstalledCopyStartsTheInstalledExecutable)
{
    const QStringList command = XdgAutostartLoginItemService::commandFor(executable(), kId);
    EXPECT_EQ(command, QStringList {executable()});

    QTemporaryDir autostart;
    XdgAutostartLoginItemService service(autostart.path(), kId, command);
    bool done = false;
    std::optional<int> error;
    [](XdgAutostartLoginItemService& s, bool& finished, std::optional<int>& failure) -> QCoro::Task<> {
        failure = co_await s.perform(LoginItemCommand::registerItem);
        finished = true;
    }(service, done, error);
    ASSERT_TRUE(test::waitUntil([&] { return done; }, 5000));
    ASSERT_FALSE(error.has_value());
    QFile entry(service.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"") + executable() + QStringLiteral("\"\n"))) << qPrintable(text);
}

// Launch at Login turned on in the Settings window of the installed executable, over the
// accessibility bus as an assistive technology would: the autostart entry starts the installed
// executable.
TEST_F(InstalledTree, LaunchAtLoginFromTheInstalledExecutableWritesItsPath)
{
    if (!test::AccessibilityBus::isAvailable()) {
        GTEST_SKIP() << "at-spi-bus-launcher is missing (scripts/setup installs at-spi2-core)";
    }
    test::AccessibilityBus accessibility;
    ASSERT_TRUE(accessibility.isReady());
    QDBusConnection session = accessibility.session();

    QTemporaryDir home;
    QProcessEnvironment environment = test::privateAppEnvironment(home.path());
    accessibility.applyTo(environment);
    QProcess app;
    QByteArray errors;
    const bool started = test::startBrenlux(app, executable(), environment, errors);
    const auto stop = qScopeGuard([&] { test::stopBrenlux(app, errors, ::testing::Test::HasFailure()); });
    ASSERT_TRUE(started);
    // Starting it again opens its Settings window, on the General page.
    QProcess again;
    again.setProcessEnvironment(environment);
    again.start(executable(), {});
    ASSERT_TRUE(again.waitForFinished(15000 * test::timeScale()));

    const auto identity = ProcessInfo::identity(static_cast<qint32>(app.processId()));
    ASSERT_TRUE(identity.has_value());
    AtSpiAccessibleTree tree(session);
    // The pressable element named "Launch at Login", depth first.
    const std::function<std::optional<AccessibleElement>(const AccessibleElement&, int)> find =
        [&](const AccessibleElement& element, int depth) -> std::optional<AccessibleElement> {
        if (tree.name(element) == QLatin1String("Launch at Login") && tree.canPress(element)) {
            return element;
        }
        if (depth > 40) {
            return std::nullopt;
        }
        for (const AccessibleElement& child : tree.children(element)) {
            if (auto found = find(child, depth + 1)) {
                return found;
            }
        }
        return std::nullopt;
    };
    std::optional<AccessibleElement> toggle;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const auto application = tree.application(*identity);
            toggle = application ? find(*application, 0) : std::nullopt;
            return toggle.has_value() && tree.description(*toggle) == QLatin1String("Off");
        },
        20000))
        << "no \"Launch at Login\" switch reading Off";
    ASSERT_TRUE(tree.press(*toggle));

    const QString entry = home.path() + QStringLiteral("/config/autostart/") + kId + QStringLiteral(".desktop");
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo::exists(entry); }, 10000));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"") + executable() + QStringLiteral("\"\n"))) << qPrintable(text);
}

// The installed executable on a Wayland session (a WAYLAND_DISPLAY that names no compositor, and
// no QT_QPA_PLATFORM): it takes the X display, says once what XWayland does not give it, and
// starts its now-playing helper from the installed libexec folder.
TEST_F(InstalledTree, TheInstalledExecutableRunsOnXWaylandAndStartsItsInstalledHelper)
{
    const auto helper = MediaRemoteAdapterFiles::find(path(QStringLiteral("bin")));
    ASSERT_TRUE(helper.has_value());
    EXPECT_EQ(helper->helper, path(QStringLiteral("libexec/brenlux/brenlux-now-playing")));

    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QTemporaryDir home;
    QProcessEnvironment environment = test::privateAppEnvironment(home.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-brenlux-test"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type} %{category}: %{message}"));

    QProcess app;
    QByteArray errors;
    const bool started = test::startBrenlux(app, executable(), environment, errors);
    const auto stop = qScopeGuard([&] { test::stopBrenlux(app, errors, ::testing::Test::HasFailure()); });
    ASSERT_TRUE(started);
    EXPECT_EQ(errors.count("running on XWayland"), 1);

    // A child of the app running the installed helper.
    const QString installedHelper = path(QStringLiteral("libexec/brenlux/brenlux-now-playing"));
    const auto helperRuns = [&] {
        const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& pid : pids) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields.at(1).toLongLong() == app.processId()
                && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath()
                    == QFileInfo(installedHelper).canonicalFilePath()) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(test::waitUntil(helperRuns, 10000));

    // A release build says no debug lines, not even once start-up is over and it is quiet (a debug
    // build, the sanitizers' one, says them on purpose).
#ifdef NDEBUG
    static_cast<void>(test::waitUntil(
        [&] {
            errors += app.readAllStandardError();
            return false;
        },
        3000));
    static const QRegularExpression debugLine(QStringLiteral("^debug com\\.dorvalmenkite\\.brenlux"),
                                              QRegularExpression::MultilineOption);
    EXPECT_FALSE(debugLine.match(QString::fromUtf8(errors)).hasMatch()) << errors.constData();
#endif
}

// The Debian package of the build (cpack, written into a temporary folder) and the tree it
// installs.
class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_package = std::make_unique<test::PackagedTree>(QStringLiteral(BRENLUX_CPACK), QStringLiteral(BRENLUX_BUILD_TREE));
    }
    static void TearDownTestSuite() { s_package.reset(); }

    void SetUp() override { ASSERT_TRUE(s_package->isMade()); }

    // The package names in a field of the control file ("a (>= 1), b | c" names a, b and c).
    static QSet<QString> packagesIn(const QString& field)
    {
        QByteArray text;
        EXPECT_EQ(runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), s_package->package(), field}, text), 0);
        QSet<QString> names;
        for (const QString& alternatives : QString::fromUtf8(text).split(QLatin1Char(','))) {
            for (const QString& relation : alternatives.split(QLatin1Char('|'))) {
                names.insert(relation.simplified().section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0));
            }
        }
        names.remove(QString());
        return names;
    }

    static std::unique_ptr<test::PackagedTree> s_package;
};

std::unique_ptr<test::PackagedTree> DebianPackage::s_package;

// Its control file lists the libraries found by dpkg-shlibdeps, and it installs the tree under
// /usr with the menu entry and the browser manifests naming the /usr paths.
TEST_F(DebianPackage, ListsItsLibrariesAndInstallsUnderUsr)
{
    const QSet<QString> depends = packagesIn(QStringLiteral("Depends"));
    for (const char* package : {"libqt6core6", "libqt6quick6", "libxcb1", "libical3", "libc6", "qml6-module-qtquick-shapes"}) {
        EXPECT_TRUE(depends.contains(QLatin1String(package))) << package << " not in " << qPrintable(QStringList(depends.values()).join(QLatin1Char(' ')));
    }

    // The usage services' HTTPS needs the system's certificates, which a minimal system lacks.
    EXPECT_TRUE(packagesIn(QStringLiteral("Recommends")).contains(QLatin1String("ca-certificates")));

    const QString tree = s_package->root();
    EXPECT_TRUE(QFileInfo(tree + QStringLiteral("/usr/bin/brenlux")).isExecutable());
    EXPECT_TRUE(QFileInfo(tree + QStringLiteral("/usr/libexec/brenlux/brenlux-now-playing")).isExecutable());
    QFile entry(tree + QStringLiteral("/usr/share/applications/") + kId + QStringLiteral(".desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nExec=/usr/bin/brenlux\n"));
    QFile manifest(tree + QStringLiteral("/etc/chromium/native-messaging-hosts/") + kId + QStringLiteral(".json"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(manifest.readAll()).object().value(QStringLiteral("path")).toString(),
              QStringLiteral("/usr/libexec/brenlux/brenlux-browser-host"));
}

// The package's version carries the build number the About page shows, so a later build's package
// replaces an earlier one; it names each package once; it has its copyright, changelog and manual page, marks
// the browsers' manifests under /etc as configuration files, and recommends what opens links.
TEST_F(DebianPackage, AnUpgradableVersionItsDocumentsAndConfigurationFiles)
{
    QByteArray version;
    ASSERT_EQ(runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), s_package->package(), QStringLiteral("Version")},
                         version),
              0);
    const QString build = QStringLiteral(BRENLUX_BUILD);
    ASSERT_FALSE(build.isEmpty()) << "the build has no number";
    EXPECT_EQ(version.trimmed(), (QStringLiteral(BRENLUX_PROJECT_VERSION "+") + build).toUtf8());
    QByteArray output;
    EXPECT_EQ(runProgram(QStringLiteral("dpkg"),
                         {QStringLiteral("--compare-versions"), QString::fromUtf8(version.trimmed()), QStringLiteral("gt"),
                          QStringLiteral(BRENLUX_PROJECT_VERSION "+") + QString::number(build.toInt() - 1)},
                         output),
              0);

    QByteArray depends;
    ASSERT_EQ(runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), s_package->package(), QStringLiteral("Depends")},
                         depends),
              0);
    QStringList names;
    for (const QString& relation : QString::fromUtf8(depends).split(QLatin1Char(','))) {
        names << relation.simplified().section(QLatin1Char(' '), 0, 0);
    }
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << depends.constData();
    EXPECT_TRUE(packagesIn(QStringLiteral("Recommends")).contains(QLatin1String("xdg-utils")));

    const QString doc = s_package->root() + QStringLiteral("/usr/share/doc/brenlux/");
    EXPECT_TRUE(QFileInfo(doc + QStringLiteral("copyright")).isFile());
    QByteArray changelog;
    ASSERT_EQ(runProgram(QStringLiteral("gzip"), {QStringLiteral("-dc"), doc + QStringLiteral("changelog.gz")}, changelog), 0);
    EXPECT_TRUE(changelog.startsWith("brenlux (" + version.trimmed() + ") ")) << changelog.constData();
    QByteArray manual;
    ASSERT_EQ(runProgram(QStringLiteral("gzip"),
                         {QStringLiteral("-dc"), s_package->root() + QStringLiteral("/usr/share/man/man1/brenlux.1.gz")}, manual),
              0);
    EXPECT_TRUE(manual.startsWith(".TH BRENLUX 1")) << manual.left(80).constData();

    QTemporaryDir control;
    ASSERT_EQ(runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--control"), s_package->package(), control.path()}, output), 0);
    QFile conffiles(control.filePath(QStringLiteral("conffiles")));
    ASSERT_TRUE(conffiles.open(QIODevice::ReadOnly));
    QStringList listed = QString::fromUtf8(conffiles.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList underEtc;
    QDirIterator etc(s_package->root() + QStringLiteral("/etc"), QDir::Files, QDirIterator::Subdirectories);
    while (etc.hasNext()) {
        underEtc << etc.next().mid(s_package->root().size());
    }
    listed.sort();
    underEtc.sort();
    EXPECT_FALSE(underEtc.isEmpty());
    EXPECT_EQ(listed, underEtc);
}

// What the app loads at run time without linking it, which dpkg-shlibdeps cannot see: every Qt
// QML module its views import, with the modules those import in turn (their qmldir files'
// "import" and "depends" lines), the Qt plugins it loads (the X11 platform, the SQLite driver,
// SVG images and icons, TLS for the usage services) and the PulseAudio client library of the
// sound outputs. The package of each, as dpkg knows it on the build machine, is in Depends.
TEST_F(DebianPackage, DependsOnThePackagesOfTheQtModulesAndPluginsItLoads)
{
    const QSet<QString> depends = packagesIn(QStringLiteral("Depends"));

    QStringList pending;
    static const QRegularExpression qtImport(QStringLiteral("^import\\s+(Qt[A-Za-z.]*)"),
                                             QRegularExpression::MultilineOption);
    QDirIterator views(QStringLiteral(BRENLUX_SOURCE_DIR "/src"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (views.hasNext()) {
        QFile view(views.next());
        ASSERT_TRUE(view.open(QIODevice::ReadOnly)) << qPrintable(view.fileName());
        for (auto match = qtImport.globalMatch(QString::fromUtf8(view.readAll())); match.hasNext();) {
            pending << match.next().captured(1);
        }
    }
    ASSERT_TRUE(pending.contains(QLatin1String("QtQuick")));
    const QStringList imported = pending;

    const QString qmlFolder = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    QSet<QString> seen;
    QStringList files;
    while (!pending.isEmpty()) {
        const QString module = pending.takeFirst();
        if (seen.contains(module)) {
            continue;
        }
        seen.insert(module);
        QFile qmldir(qmlFolder + QLatin1Char('/') + QString(module).replace(QLatin1Char('.'), QLatin1Char('/'))
                     + QStringLiteral("/qmldir"));
        if (!qmldir.open(QIODevice::ReadOnly)) {
            // A module the views import comes from a package; a module Qt's own modules import
            // may be built into Qt's libraries (QtQml is, in Qt 6.4).
            EXPECT_FALSE(imported.contains(module)) << qPrintable(module) << " has no qmldir in " << qPrintable(qmlFolder);
            continue;
        }
        files << qmldir.fileName();
        for (const QByteArray& line : qmldir.readAll().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() >= 2 && (words.first() == "import" || words.first() == "depends")) {
                pending << QString::fromUtf8(words.at(1));
            }
        }
    }
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const char* plugin : {"platforms/libqxcb.so", "sqldrivers/libqsqlite.so", "imageformats/libqsvg.so",
                               "iconengines/libqsvgicon.so", "tls/libqopensslbackend.so"}) {
        files << plugins + QLatin1Char('/') + QLatin1String(plugin);
    }
    files << QStringLiteral("*/libpulse.so.0"); // wherever the machine's architecture keeps it

    for (const QString& file : std::as_const(files)) {
        QByteArray owner;
        ASSERT_EQ(runProgram(QStringLiteral("dpkg-query"), {QStringLiteral("--search"), file}, owner), 0)
            << qPrintable(file) << ": " << owner.constData();
        const QString package = QString::fromUtf8(owner).section(QLatin1Char(':'), 0, 0).trimmed();
        EXPECT_TRUE(depends.contains(package)) << qPrintable(file) << " comes with " << qPrintable(package)
                                               << ", which Depends does not name";
    }
}

} // namespace
