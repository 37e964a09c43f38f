#pragma once

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

namespace brenlux::test {

// A second, plain SQLite connection to a store file, for planting rows and reading what the
// store wrote. Closed when dropped.
class RawDatabase {
public:
    explicit RawDatabase(const QString& path)
        : m_name(QStringLiteral("raw-%1").arg(++counter()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~RawDatabase()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    // Runs one statement with bound values; answers whether it ran.
    bool exec(const QString& sql, const QVariantList& binds = {})
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(sql);
        for (const QVariant& bind : binds) {
            query.addBindValue(bind);
        }
        const bool ok = query.exec();
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return ok;
    }

    // Every row of a query, each as a list of column values.
    QList<QVariantList> rows(const QString& sql)
    {
        QList<QVariantList> result;
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i) {
                row << query.value(i);
            }
            result << row;
        }
        return result;
    }

private:
    static int& counter()
    {
        static int value = 0;
        return value;
    }
    QString m_name;
};

// A temporary folder per test with the stores' folder inside it.
class StoreFolderFixture : public ::testing::Test {
protected:
    QString storePath(const QString& fileName) const { return m_dir.path() + QStringLiteral("/Brenlux/") + fileName; }
    QString folder() const { return m_dir.path() + QStringLiteral("/Brenlux"); }
    QString root() const { return m_dir.path(); }

    QTemporaryDir m_dir;
};

} // namespace brenlux::test
