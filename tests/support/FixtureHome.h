#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>

namespace brenlux::test {

// A home folder of the test's own: HOME and XDG_CONFIG_HOME point into a new temporary folder,
// and the tools' own home variables are unset, for as long as it lives.
class FixtureHome {
public:
    FixtureHome()
    {
        for (const char* name : kVariables) {
            m_saved.append(qgetenv(name));
            m_wasSet.append(qEnvironmentVariableIsSet(name));
        }
        qputenv("HOME", QFile::encodeName(m_folder.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(".config")));
        qunsetenv("GROK_HOME");
        qunsetenv("KIMI_CODE_HOME");
    }
    ~FixtureHome()
    {
        for (int i = 0; i < static_cast<int>(std::size(kVariables)); ++i) {
            if (m_wasSet[i]) {
                qputenv(kVariables[i], m_saved[i]);
            } else {
                qunsetenv(kVariables[i]);
            }
        }
    }
    FixtureHome(const FixtureHome&) = delete;
    FixtureHome& operator=(const FixtureHome&) = delete;

    QString path(const QString& relative = QString()) const
    {
        return relative.isEmpty() ? m_folder.path() : m_folder.filePath(relative);
    }
    // Writes a file below the home, making its folders; `executable` also lets its owner run it.
    QString write(const QString& relative, const QByteArray& bytes, bool executable = false) const
    {
        const QString file = path(relative);
        writeFile(file, bytes, executable);
        return file;
    }
    static void writeFile(const QString& file, const QByteArray& bytes, bool executable = false)
    {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).path())) << file.toStdString();
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        out.write(bytes);
        out.close();
        if (executable) {
            out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }
    QByteArray read(const QString& relative) const
    {
        QFile in(path(relative));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "GROK_HOME", "KIMI_CODE_HOME"};
    QTemporaryDir m_folder;
    QList<QByteArray> m_saved;
    QList<bool> m_wasSet;
};

} // namespace brenlux::test
