#include "preferences/UserDefaultsPreferenceStore.h"

#include "core/AppPaths.h"
#include "core/Json.h"
#include "core/RegularFile.h"
#include "core/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

BRENLUX_LOG(lcPreferences, "preferences")

namespace brenlux {

namespace {

// Far more than any preferences file holds; a larger file is not read.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

const QString kTypeKey = QStringLiteral("$type");
const QString kValueKey = QStringLiteral("value");
const QString kNotANumber = QStringLiteral("nan");
const QString kInfinity = QStringLiteral("inf");
const QString kMinusInfinity = QStringLiteral("-inf");

std::optional<double> nonFiniteReal(const QString& text)
{
    if (text == kNotANumber) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == kInfinity) {
        return std::numeric_limits<double>::infinity();
    }
    if (text == kMinusInfinity) {
        return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

QJsonValue tagged(const char* type, const QJsonValue& value)
{
    return QJsonObject {{kTypeKey, QString::fromLatin1(type)}, {kValueKey, value}};
}

QJsonValue toJson(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QJsonValue(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const auto number = value.toULongLong();
        if (number <= static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
            return QJsonValue(static_cast<qint64>(number));
        }
        return tagged("real", static_cast<double>(number));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number)) {
            // JSON has no number for these; as a bare number they would be written as null.
            return tagged("real", std::isnan(number) ? kNotANumber : number > 0 ? kInfinity : kMinusInfinity);
        }
        if (std::trunc(number) == number) {
            return tagged("real", number);
        }
        return number;
    }
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return tagged("data", QString::fromLatin1(value.toByteArray().toBase64()));
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const auto& element : value.toList()) {
            array.append(toJson(element));
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const auto map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            object.insert(it.key(), toJson(it.value()));
        }
        if (object.contains(kTypeKey)) {
            return tagged("dictionary", object);
        }
        return object;
    }
    default:
        // Anything else is stored as its text, the nearest plain kind.
        return value.toString();
    }
}

std::optional<QVariant> fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QVariant(value.toBool());
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong || number.typeId() == QMetaType::Int) {
            return QVariant(number.toLongLong());
        }
        return QVariant(value.toDouble());
    }
    case QJsonValue::String:
        return QVariant(value.toString());
    case QJsonValue::Array: {
        QVariantList list;
        for (const auto& element : value.toArray()) {
            auto decoded = fromJson(element);
            if (!decoded) {
                return std::nullopt;
            }
            list.append(*decoded);
        }
        return QVariant(list);
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (object.contains(kTypeKey)) {
            const QString type = object.value(kTypeKey).toString();
            const QJsonValue inner = object.value(kValueKey);
            if (object.size() != 2 || !object.contains(kValueKey)) {
                return std::nullopt;
            }
            if (type == QStringLiteral("real") && inner.isDouble()) {
                return QVariant(inner.toDouble());
            }
            if (type == QStringLiteral("real") && inner.isString()) {
                if (const auto number = nonFiniteReal(inner.toString())) {
                    return QVariant(*number);
                }
                return std::nullopt;
            }
            if (type == QStringLiteral("data") && inner.isString()) {
                auto result = QByteArray::fromBase64Encoding(inner.toString().toLatin1(),
                                                             QByteArray::AbortOnBase64DecodingErrors);
                if (!result) {
                    return std::nullopt;
                }
                return QVariant(*result);
            }
            if (type == QStringLiteral("dictionary") && inner.isObject()) {
                QVariantMap map;
                const QJsonObject members = inner.toObject();
                for (auto it = members.begin(); it != members.end(); ++it) {
                    auto decoded = fromJson(it.value());
                    if (!decoded) {
                        return std::nullopt;
                    }
                    map.insert(it.key(), *decoded);
                }
                return QVariant(map);
            }
            return std::nullopt;
        }
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it) {
            auto decoded = fromJson(it.value());
            if (!decoded) {
                return std::nullopt;
            }
            map.insert(it.key(), *decoded);
        }
        return QVariant(map);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

} // namespace

UserDefaultsPreferenceStore::UserDefaultsPreferenceStore()
    : UserDefaultsPreferenceStore(standardFilePath())
{
}

UserDefaultsPreferenceStore::UserDefaultsPreferenceStore(QString filePath)
    : m_filePath(std::move(filePath))
{
    load();
}

QString UserDefaultsPreferenceStore::standardFilePath()
{
    return AppPaths::configDir() + QStringLiteral("/defaults.json");
}

QByteArray UserDefaultsPreferenceStore::encode(const QVariantMap& values)
{
    QJsonObject root;
    for (auto it = values.begin(); it != values.end(); ++it) {
        root.insert(it.key(), toJson(it.value()));
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<UserDefaultsPreferenceStore::Decoded> UserDefaultsPreferenceStore::decodeKeys(const QByteArray& bytes)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    // The top level is always the plain key table, never a tagged value.
    Decoded result;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto decoded = fromJson(it.value())) {
            result.values.insert(it.key(), *decoded);
        } else {
            result.undecodable.insert(it.key(), it.value());
        }
    }
    return result;
}

std::optional<QVariantMap> UserDefaultsPreferenceStore::decode(const QByteArray& bytes)
{
    auto decoded = decodeKeys(bytes);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(decoded->values);
}

void UserDefaultsPreferenceStore::load()
{
    // Only a regular file of a sane size is read: a pipe or a device at the path is not waited
    // on nor read, and may be fine, so it stays as it is, this run works on the defaults and
    // writes nothing over it.
    const SmallFileRead read = readSmallFile(m_filePath, kMaxFileBytes);
    if (std::holds_alternative<std::monostate>(read)) {
        return;
    }
    const auto* failure = std::get_if<FileReadError>(&read);
    if (failure && *failure == FileReadError::unreadable) {
        m_refuseWrites = true;
        m_lastWriteError
            = QStringLiteral("the preferences file could not be read: it is no regular file, or it may not be read");
        qCWarning(lcPreferences).noquote() << "the preferences file" << m_filePath << "could not be read"
                                           << "(no regular file, or no permission, or a read error)"
                                           << "- the defaults are used and changes are not saved";
        return;
    }
    const QByteArray bytes = failure ? QByteArray() : std::get<QByteArray>(read);
    std::optional<Decoded> decoded = failure ? std::nullopt : decodeKeys(bytes);
    if (decoded) {
        m_values = std::move(decoded->values);
        m_undecodable = std::move(decoded->undecodable);
        for (auto it = m_undecodable.begin(); it != m_undecodable.end(); ++it) {
            qCWarning(lcPreferences).noquote() << "the preference" << (QLatin1Char('"') + it.key() + QLatin1Char('"')) << "in" << m_filePath
                                               << "holds a value this version cannot read; its default is used"
                                               << "and the value is kept in the file";
        }
        return;
    }
    // The parser refuses the file as a whole: keep it for the user and go on with what can be
    // read of it, member by member (text not in UTF-8 read as Latin-1); a file too large to be
    // the preferences is not read at all.
    std::optional<json::SalvagedObject> salvaged;
    if (!failure) {
        salvaged = json::salvageObject(json::repairedUtf8(bytes));
    }
    QStringList lost;
    if (salvaged) {
        for (auto it = salvaged->members.begin(); it != salvaged->members.end(); ++it) {
            if (auto value = fromJson(it.value())) {
                m_values.insert(it.key(), *value);
            } else {
                m_undecodable.insert(it.key(), it.value());
            }
        }
        lost = salvaged->lost;
    }
    const qsizetype readBack = m_values.size() + m_undecodable.size();
    QString shownLost;
    for (const QString& key : lost) {
        shownLost += QStringLiteral(" \"") + key + QLatin1Char('"');
    }
    const QString what = failure ? QStringLiteral("is too large to be read")
        : !salvaged              ? QStringLiteral("could not be read")
        : lost.isEmpty() && salvaged->whole
        ? QStringLiteral("could not be read as it is; every value was read back")
        : QStringLiteral("could not be read whole; %1 values were read back").arg(readBack)
            + (shownLost.isEmpty() ? QString() : QStringLiteral(", these were not:") + shownLost)
            + (salvaged->whole ? QString() : QStringLiteral(", and the file breaks off before its end"));
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    QString aside = m_filePath + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = m_filePath + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    if (!QFile::rename(m_filePath, aside)) {
        // Without the rename, never write over the user's file in this run.
        m_refuseWrites = true;
        m_lastWriteError = QStringLiteral("the unreadable file could not be set aside");
        qCWarning(lcPreferences).noquote()
            << "the preferences file" << m_filePath << what << "- it could not be set aside; changes are not saved";
        return;
    }
    // Members past a break in the text are not counted one by one: how many were lost is then
    // unknown.
    m_setAside
        = {aside, int(readBack), salvaged && salvaged->whole ? std::optional<int>(int(lost.size())) : std::nullopt};
    qCWarning(lcPreferences).noquote() << "the preferences file" << m_filePath << what << "- it was kept as" << aside;
    // What was read goes to a new file at once, so that the next start finds it.
    if (readBack > 0) {
        m_lastWriteError = write();
        if (!m_lastWriteError.isEmpty()) {
            qCWarning(lcPreferences).noquote()
                << "the preferences could not be saved to" << m_filePath << ":" << m_lastWriteError;
        }
    }
}

QVariant UserDefaultsPreferenceStore::object(const QString& key) const
{
    return m_values.value(key);
}

void UserDefaultsPreferenceStore::setObject(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    m_undecodable.remove(key);
    m_values.insert(key, value);
    save();
}

void UserDefaultsPreferenceStore::removeObject(const QString& key)
{
    const bool kept = m_undecodable.contains(key);
    m_undecodable.remove(key);
    if (m_values.remove(key) > 0 || kept) {
        save();
    }
}

void UserDefaultsPreferenceStore::save()
{
    QString error;
    if (m_refuseWrites) {
        error = m_lastWriteError;
    } else {
        error = write();
        if (!error.isEmpty() && error != m_lastWriteError) {
            qCWarning(lcPreferences).noquote() << "the preferences could not be saved to" << m_filePath << ":" << error;
        }
        m_lastWriteError = error;
    }
    if (onWriteOutcome) {
        onWriteOutcome(error);
    }
}

QString UserDefaultsPreferenceStore::write()
{
    // The folder first, with its own reason: a home that takes no writes fails here, and the
    // file's open would only say that the folder is missing.
    const QString folder = QFileInfo(m_filePath).absolutePath();
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), made);
    if (made) {
        return QStringLiteral("the folder %1 could not be made: %2").arg(folder, QString::fromStdString(made.message()));
    }
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QJsonObject root = QJsonDocument::fromJson(encode(m_values)).object();
    // Values this version could not read go back as they were read.
    for (auto it = m_undecodable.begin(); it != m_undecodable.end(); ++it) {
        root.insert(it.key(), it.value());
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

} // namespace brenlux
