#pragma once

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brenlux::test {

// Starts the tests' tiny X client (brenlux_x11_test_client) as separate processes and kills
// every one of them when it goes.
class X11TestClients {
public:
    explicit X11TestClients(QString program)
        : m_program(std::move(program))
    {
    }
    ~X11TestClients()
    {
        for (const auto& process : m_processes) {
            process->kill();
            process->waitForFinished(2000);
        }
    }
    X11TestClients(const X11TestClients&) = delete;
    X11TestClients& operator=(const X11TestClients&) = delete;

    QProcess* spawn(const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->start(m_program, arguments);
        EXPECT_TRUE(process->waitForStarted(3000)) << qPrintable(m_program);
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

private:
    QString m_program;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace brenlux::test
