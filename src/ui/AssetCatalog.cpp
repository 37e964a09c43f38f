#include "ui/AssetCatalog.h"

#include "core/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

BRENLUX_LOG(lcUiCatalog, "ui.catalog");

namespace brenlux {

QString toText(Appearance appearance)
{
    return appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

QColor parseCatalogColor(const QString& text)
{
    if (!text.startsWith(QLatin1Char('#')) || (text.size() != 7 && text.size() != 9)) {
        return {};
    }
    bool ok = false;
    const uint value = text.mid(1).toUInt(&ok, 16);
    if (!ok) {
        return {};
    }
    if (text.size() == 7) {
        return QColor::fromRgb(QRgb(0xff000000u | value));
    }
    return QColor((value >> 24) & 0xff, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

namespace {

std::optional<FontWeight> weightFromText(const QString& text)
{
    if (text == QLatin1String("regular")) {
        return FontWeight::regular;
    }
    if (text == QLatin1String("medium")) {
        return FontWeight::medium;
    }
    if (text == QLatin1String("semibold")) {
        return FontWeight::semibold;
    }
    if (text == QLatin1String("bold")) {
        return FontWeight::bold;
    }
    return std::nullopt;
}

bool fail(QString* error, const QString& reason)
{
    if (error) {
        *error = reason;
    }
    return false;
}

bool readImages(const QJsonObject& section, const QString& folder, QHash<QString, IconAsset>& into, QString* error)
{
    for (auto it = section.begin(); it != section.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QString file = entry.value(QStringLiteral("file")).toString();
        if (file.isEmpty() || file.contains(QStringLiteral(".."))) {
            return fail(error, QStringLiteral("image %1 has no usable file").arg(it.key()));
        }
        const QString path = folder + QLatin1Char('/') + file;
        if (!QFileInfo::exists(path)) {
            return fail(error, QStringLiteral("image %1: %2 is missing").arg(it.key(), path));
        }
        into.insert(it.key(), IconAsset {path, entry.value(QStringLiteral("template")).toBool(true)});
    }
    return true;
}

QStringList sortedKeys(const auto& hash)
{
    QStringList names = hash.keys();
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::optional<AssetCatalog> AssetCatalog::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("cannot open %1").arg(path));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        fail(error, QStringLiteral("%1: %2").arg(path, parseError.errorString()));
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    const QString folder = QFileInfo(path).path();
    AssetCatalog catalog;

    const QJsonObject colors = root.value(QStringLiteral("colors")).toObject();
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QColor light = parseCatalogColor(entry.value(QStringLiteral("light")).toString());
        const QColor dark = parseCatalogColor(entry.value(QStringLiteral("dark")).toString());
        if (!light.isValid() || !dark.isValid()) {
            fail(error, QStringLiteral("colour %1 needs a light and a dark value").arg(it.key()));
            return std::nullopt;
        }
        catalog.m_colors.insert(it.key(), ColorAsset {light, dark});
    }

    if (!readImages(root.value(QStringLiteral("icons")).toObject(), folder, catalog.m_icons, error)
        || !readImages(root.value(QStringLiteral("symbols")).toObject(), folder, catalog.m_symbols, error)) {
        return std::nullopt;
    }

    const QJsonObject styles = root.value(QStringLiteral("textStyles")).toObject();
    for (auto it = styles.begin(); it != styles.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const double size = entry.value(QStringLiteral("size")).toDouble();
        const auto weight = weightFromText(entry.value(QStringLiteral("weight")).toString());
        if (size <= 0 || !weight) {
            fail(error, QStringLiteral("text style %1 needs a size and a weight").arg(it.key()));
            return std::nullopt;
        }
        catalog.m_textStyles.insert(it.key(), TextStyle {size, *weight});
    }
    return catalog;
}

const AssetCatalog& AssetCatalog::shared()
{
    // A function-local static: built once, even when two threads ask first at the same time.
    static const AssetCatalog catalog = [] {
        QString error;
        auto loaded = load(QString::fromLatin1(kCatalogResource), &error);
        if (!loaded) {
            qCCritical(lcUiCatalog) << "the built-in asset catalog is unusable:" << error;
            return AssetCatalog();
        }
        return std::move(*loaded);
    }();
    return catalog;
}

std::optional<ColorAsset> AssetCatalog::color(const QString& name) const
{
    const auto it = m_colors.constFind(name);
    return it == m_colors.constEnd() ? std::nullopt : std::optional(*it);
}

std::optional<IconAsset> AssetCatalog::icon(const QString& name) const
{
    const auto it = m_icons.constFind(name);
    return it == m_icons.constEnd() ? std::nullopt : std::optional(*it);
}

std::optional<IconAsset> AssetCatalog::symbol(const QString& name) const
{
    const auto it = m_symbols.constFind(name);
    return it == m_symbols.constEnd() ? std::nullopt : std::optional(*it);
}

std::optional<TextStyle> AssetCatalog::textStyle(const QString& name) const
{
    const auto it = m_textStyles.constFind(name);
    return it == m_textStyles.constEnd() ? std::nullopt : std::optional(*it);
}

QStringList AssetCatalog::colorNames() const { return sortedKeys(m_colors); }
QStringList AssetCatalog::iconNames() const { return sortedKeys(m_icons); }
QStringList AssetCatalog::symbolNames() const { return sortedKeys(m_symbols); }
QStringList AssetCatalog::textStyleNames() const { return sortedKeys(m_textStyles); }

} // namespace brenlux
