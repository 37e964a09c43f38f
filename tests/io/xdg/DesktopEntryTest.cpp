#include "io/xdg/DesktopEntry.h"
#include "io/xdg/DesktopEntryIndex.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

QStringList args(const std::variant<QStringList, ExecError>& result)
{
    if (const auto* list = std::get_if<QStringList>(&result)) {
        return *list;
    }
    return {QStringLiteral("<error %1>").arg(static_cast<int>(std::get<ExecError>(result)))};
}

void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

TEST(DesktopFileId, Grammar)
{
    struct Case {
        const char* id;
        bool valid;
    };
    const Case cases[] = {
        {"org.gnome.Nautilus", true},   {"firefox-esr", true},       {"kde4-kate", true},
        {"App_1", true},                {"", false},                 {".hidden", false},
        {"-flag", false},               {"a..b", false},             {"../../etc/passwd", false},
        {"a/b", false},                 {"name.desktop", false},     {"with space", false},
        {"semi;colon", false},          {"ünïcode", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidDesktopFileId(QString::fromUtf8(c.id)), c.valid) << c.id;
    }
    EXPECT_FALSE(isValidDesktopFileId(QString(256, QLatin1Char('a'))));
    EXPECT_TRUE(isValidDesktopFileId(QString(255, QLatin1Char('a'))));
}

TEST(DesktopEntryParsing, LocaleCandidates)
{
    EXPECT_EQ(localeCandidates(QStringLiteral("de_CH.UTF-8@euro")),
              (QStringList {"de_CH@euro", "de_CH", "de@euro", "de"}));
    EXPECT_EQ(localeCandidates(QStringLiteral("fr_FR.UTF-8")), (QStringList {"fr_FR", "fr"}));
    EXPECT_EQ(localeCandidates(QStringLiteral("sr@latin")), (QStringList {"sr@latin", "sr"}));
    EXPECT_TRUE(localeCandidates(QStringLiteral("C.UTF-8")).isEmpty());
    EXPECT_TRUE(localeCandidates(QStringLiteral("POSIX")).isEmpty());
}

TEST(DesktopEntryParsing, LocalizedKeysPickTheBestLocale)
{
    const QByteArray text = "# comment\n"
                            "[Desktop Entry]\r\n"
                            "Type=Application\n"
                            "Name=Files\n"
                            "Name[de]=Dateien\n"
                            "Name[de_CH]=Dateie\n"
                            "Name[fr]=Fichiers\n"
                            "GenericName = File Manager \n"
                            "Icon=system-file-manager\n"
                            "Exec=files %U\n"
                            "StartupWMClass=Files\n"
                            "NoDisplay=true\n"
                            "\n"
                            "[Desktop Action new-window]\n"
                            "Name=New Window\n"
                            "Exec=files --new-window\n";
    struct Case {
        const char* locale;
        const char* name;
    };
    const Case cases[] = {
        {"de_CH.UTF-8", "Dateie"}, {"de_AT.UTF-8", "Dateien"}, {"fr_FR", "Fichiers"}, {"C", "Files"}, {"ja_JP", "Files"},
    };
    for (const Case& c : cases) {
        const auto entry = parseDesktopEntry(text, "files", "/x/files.desktop", localeCandidates(c.locale));
        ASSERT_TRUE(entry) << c.locale;
        EXPECT_EQ(entry->name, QString::fromUtf8(c.name)) << c.locale;
    }
    const auto entry = parseDesktopEntry(text, "files", "/x/files.desktop", {});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->genericName, "File Manager");
    EXPECT_EQ(entry->exec, "files %U"); // the action group does not override the entry's keys
    EXPECT_EQ(entry->startupWMClass, "Files");
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->hidden);
    EXPECT_EQ(entry->path, "/x/files.desktop");

    EXPECT_FALSE(parseDesktopEntry("Name=No group\n", "x", "/x", {}));
    EXPECT_EQ(parseDesktopEntry("[Desktop Entry]\nName=A\\sB\\\\C\\n\n", "x", "/x", {})->name, "A B\\C\n");
}

TEST(DesktopEntryExec, SplittingAndFieldCodes)
{
    const QList<QUrl> twoFiles {QUrl::fromLocalFile("/tmp/a b.txt"), QUrl::fromLocalFile("/tmp/c.txt")};
    const QList<QUrl> mixed {QUrl("https://example.org/x?y=1"), QUrl::fromLocalFile("/tmp/c.txt")};
    struct Case {
        QString exec;
        QList<QUrl> urls;
        QStringList expected;
    };
    const QList<Case> cases {
        {"app", {}, {"app"}},
        {"  app   --flag  ", {}, {"app", "--flag"}},
        {"app %U", {}, {"app"}},
        {"app %U", mixed, {"app", "https://example.org/x?y=1", "file:///tmp/c.txt"}},
        {"app %u", mixed, {"app", "https://example.org/x?y=1"}},
        {"app %F", twoFiles, {"app", "/tmp/a b.txt", "/tmp/c.txt"}},
        {"app %F", mixed, {"app", "/tmp/c.txt"}},
        {"app %f", twoFiles, {"app", "/tmp/a b.txt"}},
        {"app --file=%f", twoFiles, {"app", "--file=/tmp/a b.txt"}},
        {"app %i %c %k", {}, {"app", "--icon", "app-icon", "My App", "/apps/my.desktop"}},
        {"app 100%%", {}, {"app", "100%"}},
        {"app %d %D %n %N %v %m x", {}, {"app", "x"}},
        {"\"/opt/my app/bin\" \"two words\" \"q\\\"uote\" \"d\\$x\" \"b\\\\s\"", {},
         {"/opt/my app/bin", "two words", "q\"uote", "d$x", "b\\s"}},
        {"sh -c \"echo $HOME; rm -rf ~\"", {}, {"sh", "-c", "echo $HOME; rm -rf ~"}},
        {"app a\\ b", {}, {"app", "a b"}},
        {"app \"\"", {}, {"app", ""}},
        {"app \"%U\"", mixed, {"app", "https://example.org/x?y=1", "file:///tmp/c.txt"}},
    };
    DesktopEntry entry;
    entry.name = "My App";
    entry.icon = "app-icon";
    entry.path = "/apps/my.desktop";
    for (const Case& c : cases) {
        entry.exec = c.exec;
        EXPECT_EQ(args(expandExec(entry, c.urls)), c.expected) << qPrintable(c.exec);
    }

    struct ErrorCase {
        QString exec;
        ExecError error;
    };
    const QList<ErrorCase> errors {
        {"", ExecError::empty},
        {"   ", ExecError::empty},
        {"app \"open", ExecError::unbalancedQuote},
        {"app %x", ExecError::invalidFieldCode},
        {"app 50%", ExecError::invalidFieldCode},
        {"app --all=%F", ExecError::listInsideArgument},
        {"%f", ExecError::empty},
    };
    for (const ErrorCase& c : errors) {
        entry.exec = c.exec;
        const auto result = expandExec(entry);
        ASSERT_TRUE(std::holds_alternative<ExecError>(result)) << qPrintable(c.exec);
        EXPECT_EQ(std::get<ExecError>(result), c.error) << qPrintable(c.exec);
    }
}

TEST(DesktopEntryExec, OneStartPerAddressForSingleValueCodes)
{
    const QList<QUrl> three {QUrl("https://a.org/1"), QUrl("https://b.org/2 x"), QUrl::fromLocalFile("/tmp/c.txt")};
    struct Case {
        QString exec;
        QList<QUrl> urls;
        QList<QStringList> expected;
    };
    const QList<Case> cases {
        {"web %u", three, {{"web", "https://a.org/1"}, {"web", "https://b.org/2%20x"}, {"web", "file:///tmp/c.txt"}}},
        {"web --new-tab=%u", {QUrl("https://a.org/1")}, {{"web", "--new-tab=https://a.org/1"}}},
        {"web %U", three, {{"web", "https://a.org/1", "https://b.org/2%20x", "file:///tmp/c.txt"}}},
        {"edit %f", three, {{"edit", "/tmp/c.txt"}}},
        {"plain", three, {}},
        {"plain", {}, {{"plain"}}},
        {"web %u", {QUrl("no-scheme")}, {{"web"}}},
    };
    DesktopEntry entry;
    for (const Case& c : cases) {
        entry.exec = c.exec;
        const auto result = execInvocations(entry, c.urls);
        ASSERT_TRUE(std::holds_alternative<QList<QStringList>>(result)) << qPrintable(c.exec);
        EXPECT_EQ(std::get<QList<QStringList>>(result), c.expected) << qPrintable(c.exec);
    }
}

class DesktopEntryIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_user = m_dir.path() + "/user/applications";
        m_system = m_dir.path() + "/system/applications";
        QDir().mkpath(m_user);
        QDir().mkpath(m_system);
    }
    QString entryText(const QString& name, const QString& extra = {}) const
    {
        return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n").arg(name, name.toLower()) + extra;
    }
    void write(const QString& folder, const QString& relative, const QString& text)
    {
        writeFile(folder + QLatin1Char('/') + relative, text.toUtf8());
    }

    QTemporaryDir m_dir;
    QString m_user;
    QString m_system;
};

TEST_F(DesktopEntryIndexTest, FirstFolderWinsAndHiddenRemovesTheId)
{
    write(m_user, "editor.desktop", entryText("Editor (user)"));
    write(m_system, "editor.desktop", entryText("Editor (system)"));
    write(m_user, "gone.desktop", entryText("Gone", "Hidden=true\n"));
    write(m_system, "gone.desktop", entryText("Gone"));
    write(m_system, "kde/console.desktop", entryText("Console"));
    write(m_system, "quiet.desktop", entryText("Quiet", "NoDisplay=true\n"));
    write(m_system, "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n");
    write(m_system, "missing.desktop", entryText("Missing", "TryExec=/nonexistent/brenlux-tool\n"));
    write(m_system, "bad name.desktop", entryText("Bad"));
    write(m_system, "notes.txt", "not an entry");

    DesktopEntryIndex index({m_user, m_system});
    QStringList ids;
    for (const DesktopEntry& entry : index.entries()) {
        ids << entry.id;
    }
    EXPECT_EQ(ids, (QStringList {"editor", "kde-console", "quiet"}));
    EXPECT_EQ(index.entry("editor")->name, "Editor (user)");
    EXPECT_EQ(index.entry("editor")->path, m_user + "/editor.desktop");
    EXPECT_TRUE(index.entry("quiet")->noDisplay);
    EXPECT_FALSE(index.entry("gone"));
    EXPECT_FALSE(index.entry("../applications/editor"));
}

TEST_F(DesktopEntryIndexTest, ResolvesRunningProgramsFromTheirHints)
{
    write(m_user, "org.example.Mail.desktop", entryText("Mail"));
    write(m_user, "term.desktop", entryText("Term", "StartupWMClass=XTerminal\n"));
    write(m_user, "org.example.Viewer.desktop", entryText("Viewer"));
    write(m_user, "calc.desktop", "[Desktop Entry]\nType=Application\nName=Calc\nExec=/usr/bin/galculate --x\n");
    write(m_user, "py-one.desktop", entryText("One").replace("Exec=one", "Exec=python3 one.py"));
    write(m_user, "py-two.desktop", entryText("Two").replace("Exec=two", "Exec=/usr/bin/python3 two.py"));
    DesktopEntryIndex index({m_user});

    struct Case {
        AppHints hints;
        std::optional<QString> expected;
    };
    const QList<Case> cases {
        {{.gtkApplicationId = "org.example.Mail", .wmClassClass = "Term"}, "org.example.Mail"},
        {{.kdeDesktopFile = "/usr/share/applications/term.desktop"}, "term"},
        {{.kdeDesktopFile = "term"}, "term"},
        {{.sandboxAppId = "org.example.Viewer"}, "org.example.Viewer"},
        {{.wmClassInstance = "xterm", .wmClassClass = "XTerminal"}, "term"},
        {{.wmClassInstance = "mail", .wmClassClass = "Mail"}, "org.example.Mail"},
        {{.wmClassInstance = "TERM", .wmClassClass = "Other"}, "term"},
        {{.executable = "galculate"}, "calc"},
        {{.executable = "term"}, "term"},
        {{.executable = "python3"}, std::nullopt}, // two entries run it
        {{.gtkApplicationId = "org.example.NotInstalled"}, "org.example.NotInstalled"},
        {{.gtkApplicationId = "../../evil"}, std::nullopt},
        {{.wmClassInstance = "unknown", .wmClassClass = "Unknown", .executable = "unknown"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(index.resolve(cases[i].hints), cases[i].expected) << "case " << i;
    }
}

TEST_F(DesktopEntryIndexTest, RebuildsWhenAFolderChanges)
{
    DesktopEntryIndex index({m_user, m_system});
    EXPECT_TRUE(index.entries().empty());
    QSignalSpy changed(&index, &DesktopEntryIndex::changed);
    write(m_system, "late.desktop", entryText("Late"));
    ASSERT_TRUE(test::waitUntil([&] { return index.contains("late"); }, 5000));
    EXPECT_GE(changed.count(), 1);

    // A folder made after the index started is picked up too (its parent is watched meanwhile).
    const QString fresh = m_dir.path() + "/user/fresh-applications";
    DesktopEntryIndex later({fresh});
    QDir().mkpath(fresh);
    write(fresh, "new.desktop", entryText("New"));
    EXPECT_TRUE(test::waitUntil([&] { return later.contains("new"); }, 5000));

    QFile::remove(m_system + "/late.desktop");
    EXPECT_TRUE(test::waitUntil([&] { return !index.contains("late"); }, 5000));
}

// On a fresh home several levels above the applications folder may be missing
// (~/.local/share/applications with no ~/.local): an app installed later is still seen.
TEST_F(DesktopEntryIndexTest, AFolderSeveralLevelsBelowTheFirstExistingOneIsSeenOnceMade)
{
    const QString deep = m_dir.path() + "/home/.local/share/applications";
    DesktopEntryIndex index({deep});
    ASSERT_TRUE(QDir().mkpath(deep));
    write(deep, "org.example.Late.desktop", entryText("Late"));
    EXPECT_TRUE(test::waitUntil([&] { return index.contains("org.example.Late"); }, 5000));
}

} // namespace
