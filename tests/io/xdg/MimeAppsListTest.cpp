#include "io/xdg/DesktopEntry.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "io/xdg/MimeAppsList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace brenlux;

namespace {

const QString kCalendarType = QStringLiteral("text/calendar");

void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Four XDG folders in a temporary home: the user's and the system's configuration, the user's
// and the system's applications.
class MimeAppsListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_configHome = m_dir.path() + "/home/.config";
        m_configDir = m_dir.path() + "/etc/xdg";
        m_dataHome = m_dir.path() + "/home/.local/share/applications";
        m_dataDir = m_dir.path() + "/usr/share/applications";
        for (const QString& folder : {m_configHome, m_configDir, m_dataHome, m_dataDir}) {
            QDir().mkpath(folder);
        }
        const auto entry = [&](const QString& id, const QString& mime) {
            writeText(m_dataDir + "/" + id + ".desktop",
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%1\n%2")
                          .arg(id, mime.isEmpty() ? QString() : "MimeType=" + mime + "\n")
                          .toUtf8());
        };
        entry("agenda", "text/plain;text/calendar;");
        entry("org.example.Calendar", "text/calendar");
        entry("zcal", "application/ics;text/calendar");
        entry("mailer", "message/rfc822;");
    }
    // The folder a short name stands for.
    QString folder(const QString& name) const
    {
        if (name == "configHome") return m_configHome;
        if (name == "configDir") return m_configDir;
        if (name == "dataHome") return m_dataHome;
        return m_dataDir;
    }
    QStringList files(const QStringList& desktops) const
    {
        return mimeAppsListFiles({m_configHome, m_configDir}, {m_dataHome, m_dataDir}, desktops);
    }

    QTemporaryDir m_dir;
    QString m_configHome;
    QString m_configDir;
    QString m_dataHome;
    QString m_dataDir;
};

TEST(MimeAppsFileParsing, GroupsIdsAndMalformedLines)
{
    const MimeAppsFile parsed = parseMimeAppsFile(
        "# comment\n"
        "[Default Applications]\n"
        "text/calendar=zcal.desktop;../evil.desktop;agenda.desktop;zcal.desktop\n"
        "garbage line\n"
        "[Other Group]\n"
        "text/calendar=ignored.desktop\n"
        "[Added Associations]\r\n"
        "text/calendar = mailer.desktop; ;\r\n"
        "text/calendar=agenda.desktop\n"
        "[Removed Associations]\n"
        "text/calendar=org.example.Calendar.desktop;\n"
        "=nameless.desktop\n");
    EXPECT_EQ(parsed.defaults.value(kCalendarType), (QStringList {"zcal", "agenda"}));
    EXPECT_EQ(parsed.added.value(kCalendarType), (QStringList {"mailer", "agenda"}));
    EXPECT_EQ(parsed.removed.value(kCalendarType), (QStringList {"org.example.Calendar"}));
    EXPECT_EQ(parsed.defaults.size() + parsed.added.size() + parsed.removed.size(), 3);
}

TEST(MimeAppsFileParsing, DesktopEntryMimeTypes)
{
    const auto entry = parseDesktopEntry("[Desktop Entry]\nType=Application\nName=A\nExec=a\n"
                                         "MimeType=text/calendar;application/ics;;\n",
                                         "a", "/a.desktop", {});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->mimeTypes, (QStringList {"text/calendar", "application/ics"}));
}

TEST_F(MimeAppsListTest, FileOrderPutsDesktopSpecificFilesFirstInEachFolder)
{
    EXPECT_EQ(files({"X-Cinnamon", "GNOME"}),
              (QStringList {m_configHome + "/x-cinnamon-mimeapps.list", m_configHome + "/gnome-mimeapps.list",
                            m_configHome + "/mimeapps.list", m_configDir + "/x-cinnamon-mimeapps.list",
                            m_configDir + "/gnome-mimeapps.list", m_configDir + "/mimeapps.list",
                            m_dataHome + "/x-cinnamon-mimeapps.list", m_dataHome + "/gnome-mimeapps.list",
                            m_dataHome + "/mimeapps.list", m_dataDir + "/x-cinnamon-mimeapps.list",
                            m_dataDir + "/gnome-mimeapps.list", m_dataDir + "/mimeapps.list"}));
    EXPECT_EQ(files({"../x"}).first(), m_configHome + "/mimeapps.list");
}

TEST_F(MimeAppsListTest, TheSessionsFilesFollowTheEnvironment)
{
    const QByteArray saved[] = {qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_CONFIG_DIRS"), qgetenv("XDG_DATA_HOME"),
                                qgetenv("XDG_DATA_DIRS"), qgetenv("XDG_CURRENT_DESKTOP")};
    qputenv("XDG_CONFIG_HOME", m_configHome.toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", m_configDir.toLocal8Bit());
    qputenv("XDG_DATA_HOME", QFileInfo(m_dataHome).path().toLocal8Bit());
    qputenv("XDG_DATA_DIRS", QFileInfo(m_dataDir).path().toLocal8Bit());
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    const QStringList session = mimeAppsListFiles();
    const char* names[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"};
    for (int i = 0; i < 5; ++i) {
        if (saved[i].isEmpty()) {
            qunsetenv(names[i]);
        } else {
            qputenv(names[i], saved[i]);
        }
    }
    EXPECT_EQ(session, files({"XFCE"}));
}

TEST_F(MimeAppsListTest, PreferenceOrder)
{
    struct Case {
        const char* name;
        std::map<QString, QByteArray> lists; // "<folder name>/<file name>" -> text
        QStringList desktops;
        QStringList expected;
    };
    const QStringList byMimeType {"agenda", "org.example.Calendar", "zcal"};
    const Case cases[] = {
        {"no lists: the entries that declare the type, by id", {}, {}, byMimeType},
        {"the user's default, even an app that does not declare the type",
         {{"configHome/mimeapps.list", "[Default Applications]\ntext/calendar=mailer.desktop\n"}}, {},
         {"mailer", "agenda", "org.example.Calendar", "zcal"}},
        {"a default that is not installed gives way to the next in its list",
         {{"configHome/mimeapps.list", "[Default Applications]\ntext/calendar=gone.desktop;zcal.desktop;\n"}}, {},
         {"zcal", "agenda", "org.example.Calendar"}},
        {"a file whose defaults are all missing gives way to the next file",
         {{"configHome/mimeapps.list", "[Default Applications]\ntext/calendar=gone.desktop\n"},
          {"dataDir/mimeapps.list", "[Default Applications]\ntext/calendar=org.example.Calendar.desktop\n"}}, {},
         {"org.example.Calendar", "agenda", "zcal"}},
        {"the user's configuration beats the distribution's",
         {{"configHome/mimeapps.list", "[Default Applications]\ntext/calendar=zcal.desktop\n"},
          {"dataDir/mimeapps.list", "[Default Applications]\ntext/calendar=agenda.desktop\n"}}, {},
         {"zcal", "agenda", "org.example.Calendar"}},
        {"the system's configuration beats the user's deprecated applications list",
         {{"configDir/mimeapps.list", "[Default Applications]\ntext/calendar=agenda.desktop\n"},
          {"dataHome/mimeapps.list", "[Default Applications]\ntext/calendar=zcal.desktop\n"}}, {},
         byMimeType},
        {"the current desktop's file beats the generic one",
         {{"configHome/xfce-mimeapps.list", "[Default Applications]\ntext/calendar=zcal.desktop\n"},
          {"configHome/mimeapps.list", "[Default Applications]\ntext/calendar=org.example.Calendar.desktop\n"}},
         {"XFCE"}, {"zcal", "agenda", "org.example.Calendar"}},
        {"another desktop's file is not read",
         {{"configHome/kde-mimeapps.list", "[Default Applications]\ntext/calendar=zcal.desktop\n"},
          {"configHome/mimeapps.list", "[Default Applications]\ntext/calendar=org.example.Calendar.desktop\n"}},
         {"XFCE"}, {"org.example.Calendar", "agenda", "zcal"}},
        {"added associations come before the declared ones, in file order",
         {{"configHome/mimeapps.list", "[Added Associations]\ntext/calendar=zcal.desktop;\n"},
          {"dataDir/mimeapps.list", "[Added Associations]\ntext/calendar=mailer.desktop;\n"}}, {},
         {"zcal", "mailer", "agenda", "org.example.Calendar"}},
        {"a removal hides the app from its own and later files and from the declared ones",
         {{"configHome/mimeapps.list", "[Removed Associations]\ntext/calendar=agenda.desktop;mailer.desktop\n"},
          {"dataDir/mimeapps.list", "[Added Associations]\ntext/calendar=mailer.desktop;agenda.desktop\n"}}, {},
         {"org.example.Calendar", "zcal"}},
        {"a removal does not reach back to an earlier file",
         {{"configHome/mimeapps.list", "[Added Associations]\ntext/calendar=mailer.desktop\n"},
          {"dataDir/mimeapps.list", "[Removed Associations]\ntext/calendar=mailer.desktop;zcal.desktop\n"}}, {},
         {"mailer", "agenda", "org.example.Calendar"}},
        {"a desktop-specific file only names defaults",
         {{"configHome/xfce-mimeapps.list",
           "[Added Associations]\ntext/calendar=mailer.desktop\n[Removed Associations]\ntext/calendar=zcal.desktop\n"}},
         {"XFCE"}, byMimeType},
        {"ids outside the grammar are never looked up",
         {{"configHome/mimeapps.list", "[Default Applications]\ntext/calendar=../mailer.desktop;/usr/bin/x;zcal\n"}},
         {}, {"zcal", "agenda", "org.example.Calendar"}},
        {"other types do not count",
         {{"configHome/mimeapps.list", "[Default Applications]\ntext/plain=mailer.desktop\ntext/Calendar=mailer\n"}},
         {}, byMimeType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [where, text] : c.lists) {
            const qsizetype slash = where.indexOf('/');
            writeText(folder(where.left(slash)) + where.mid(slash), text);
        }
        const DesktopEntryIndex index({m_dataHome, m_dataDir});
        EXPECT_EQ(applicationsForMimeType(kCalendarType, index, files(c.desktops)), c.expected);
        EXPECT_EQ(preferredApplication(kCalendarType, index, files(c.desktops)), c.expected.first());
        for (const auto& [where, text] : c.lists) {
            const qsizetype slash = where.indexOf('/');
            QFile::remove(folder(where.left(slash)) + where.mid(slash));
        }
    }
}

TEST_F(MimeAppsListTest, NothingWhenNoInstalledAppTakesTheType)
{
    writeText(m_configHome + "/mimeapps.list", "[Default Applications]\ntext/x-vcalendar=gone.desktop\n");
    const DesktopEntryIndex index({m_dataHome, m_dataDir});
    EXPECT_EQ(preferredApplication("text/x-vcalendar", index, files({})), std::nullopt);
    // An oversized list is not read.
    writeText(m_configHome + "/mimeapps.list",
              "[Default Applications]\ntext/calendar=mailer.desktop\n" + QByteArray(1024 * 1024 + 1, '#'));
    EXPECT_EQ(preferredApplication(kCalendarType, index, files({})), "agenda");
}

} // namespace
