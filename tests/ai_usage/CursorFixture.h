#pragma once

#include <QByteArray>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

namespace brenlux::test {

// A token of the editor's sign-in: header, payload and signature, each base64url without padding.
inline QString jwt(const QByteArray& payload)
{
    const auto part = [](const QByteArray& bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part(R"({"alg":"HS256","typ":"JWT"})") + u'.' + part(payload) + u'.' + part("signature-bytes");
}

// Writes the editor's state database "state.vscdb" in `folder` with the given token value (none:
// no row); without `withTable`, a database lacking the editor's table.
inline void writeStateDatabase(const QString& folder, const std::optional<QVariant>& token, bool withTable = true)
{
    QDir().mkpath(folder);
    const QString connection = QStringLiteral("fixture-") + folder;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(folder + QStringLiteral("/state.vscdb"));
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        if (withTable) {
            ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB)")));
            ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM ItemTable")));
            ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO ItemTable VALUES ('other', 'x')")));
            if (token) {
                query.prepare(QStringLiteral("INSERT INTO ItemTable VALUES ('cursorAuth/accessToken', ?)"));
                query.addBindValue(*token);
                ASSERT_TRUE(query.exec());
            }
        } else {
            ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE Other (a TEXT)")));
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace brenlux::test
