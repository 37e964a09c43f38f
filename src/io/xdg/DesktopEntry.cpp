#include "io/xdg/DesktopEntry.h"

#include <QHash>

namespace brenlux {

bool isValidDesktopFileId(const QString& id)
{
    if (id.isEmpty() || id.size() > 255) {
        return false;
    }
    if (id.startsWith(QLatin1Char('.')) || id.startsWith(QLatin1Char('-')) || id.contains(QLatin1String(".."))
        || id.endsWith(QLatin1String(".desktop"))) {
        return false;
    }
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
            || u == u'-' || u == u'.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

QStringList localeCandidates(const QString& posixLocale)
{
    QString text = posixLocale;
    QString modifier;
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        modifier = text.mid(at + 1);
        text.truncate(at);
    }
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        text.truncate(dot);
    }
    if (text.isEmpty() || text == QLatin1String("C") || text == QLatin1String("POSIX")) {
        return {};
    }
    QString lang = text;
    QString country;
    const qsizetype underscore = text.indexOf(QLatin1Char('_'));
    if (underscore >= 0) {
        lang = text.left(underscore);
        country = text.mid(underscore + 1);
    }
    QStringList out;
    if (!country.isEmpty() && !modifier.isEmpty()) {
        out << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
    }
    if (!country.isEmpty()) {
        out << lang + QLatin1Char('_') + country;
    }
    if (!modifier.isEmpty()) {
        out << lang + QLatin1Char('@') + modifier;
    }
    out << lang;
    return out;
}

QStringList currentLocaleCandidates()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) {
            return localeCandidates(value);
        }
    }
    return {};
}

QString unescapeDesktopValue(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw.at(i + 1);
        switch (next.unicode()) {
        case u's': out += QLatin1Char(' '); break;
        case u'n': out += QLatin1Char('\n'); break;
        case u't': out += QLatin1Char('\t'); break;
        case u'r': out += QLatin1Char('\r'); break;
        case u'\\': out += QLatin1Char('\\'); break;
        default:
            out += c;
            out += next;
            break;
        }
        ++i;
    }
    return out;
}

namespace {

bool isTrue(const QString& value)
{
    return value.trimmed() == QLatin1String("true");
}

} // namespace

std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& text, const QString& id, const QString& path,
                                              const QStringList& locales)
{
    // Plain keys, and for localized keys the best locale rank seen so far (lower is better).
    QHash<QString, QString> plain;
    QHash<QString, std::pair<qsizetype, QString>> localized;
    bool inGroup = false;
    bool sawGroup = false;

    const QString content = QString::fromUtf8(text);
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (sawGroup && inGroup) {
                break; // the entry's group is over; action groups follow
            }
            inGroup = trimmed == QLatin1String("[Desktop Entry]");
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup) {
            continue;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            continue;
        }
        QString key = trimmed.left(equals).trimmed();
        const QString value = trimmed.mid(equals + 1).trimmed();
        const qsizetype bracket = key.indexOf(QLatin1Char('['));
        if (bracket < 0) {
            if (!plain.contains(key)) {
                plain.insert(key, value);
            }
            continue;
        }
        if (!key.endsWith(QLatin1Char(']'))) {
            continue;
        }
        const QString locale = key.mid(bracket + 1, key.size() - bracket - 2);
        key.truncate(bracket);
        const qsizetype rank = locales.indexOf(locale);
        if (rank < 0) {
            continue;
        }
        const auto found = localized.constFind(key);
        if (found == localized.constEnd() || rank < found->first) {
            localized.insert(key, {rank, value});
        }
    }
    if (!sawGroup) {
        return std::nullopt;
    }

    const auto string = [&](const QString& key) { return unescapeDesktopValue(plain.value(key)); };
    const auto localeString = [&](const QString& key) {
        const auto found = localized.constFind(key);
        return unescapeDesktopValue(found != localized.constEnd() ? found->second : plain.value(key));
    };

    DesktopEntry entry;
    entry.id = id;
    entry.path = path;
    entry.type = string(QStringLiteral("Type"));
    entry.name = localeString(QStringLiteral("Name"));
    entry.genericName = localeString(QStringLiteral("GenericName"));
    entry.icon = localeString(QStringLiteral("Icon"));
    entry.exec = string(QStringLiteral("Exec"));
    entry.tryExec = string(QStringLiteral("TryExec"));
    entry.workingDirectory = string(QStringLiteral("Path"));
    entry.startupWMClass = string(QStringLiteral("StartupWMClass"));
    entry.terminal = isTrue(plain.value(QStringLiteral("Terminal")));
    entry.noDisplay = isTrue(plain.value(QStringLiteral("NoDisplay")));
    entry.hidden = isTrue(plain.value(QStringLiteral("Hidden")));
    entry.dbusActivatable = isTrue(plain.value(QStringLiteral("DBusActivatable")));
    for (const QString& type : string(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!type.trimmed().isEmpty()) {
            entry.mimeTypes << type.trimmed();
        }
    }
    return entry;
}

std::variant<QStringList, ExecError> splitExec(const QString& exec)
{
    QStringList args;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()
                       && QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                current += exec.at(++i);
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArgument) {
                args << current;
                current.clear();
                inArgument = false;
            }
            continue;
        }
        inArgument = true;
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            current += exec.at(++i);
        } else {
            current += c;
        }
    }
    if (quoted) {
        return ExecError::unbalancedQuote;
    }
    if (inArgument) {
        args << current;
    }
    if (args.isEmpty() || args.first().isEmpty()) {
        return ExecError::empty;
    }
    return args;
}

std::variant<QStringList, ExecError> expandExec(const DesktopEntry& entry, const QList<QUrl>& urls)
{
    auto split = splitExec(entry.exec);
    if (auto* error = std::get_if<ExecError>(&split)) {
        return *error;
    }
    QStringList files;
    QStringList addresses;
    for (const QUrl& url : urls) {
        if (!url.isValid() || url.scheme().isEmpty()) {
            continue;
        }
        addresses << url.toString(QUrl::FullyEncoded);
        if (url.isLocalFile()) {
            files << url.toLocalFile();
        }
    }

    QStringList out;
    for (const QString& argument : std::get<QStringList>(split)) {
        // A list code standing alone expands to one argument per item (or to none).
        if (argument == QLatin1String("%F") || argument == QLatin1String("%U")) {
            out << (argument == QLatin1String("%F") ? files : addresses);
            continue;
        }
        if (argument == QLatin1String("%i")) {
            if (!entry.icon.isEmpty()) {
                out << QStringLiteral("--icon") << entry.icon;
            }
            continue;
        }
        if (argument == QLatin1String("%f") || argument == QLatin1String("%u")) {
            const QStringList& items = argument == QLatin1String("%f") ? files : addresses;
            if (!items.isEmpty()) {
                out << items.first();
            }
            continue;
        }
        QString expanded;
        bool hadCode = false;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            const QChar c = argument.at(i);
            if (c != QLatin1Char('%')) {
                expanded += c;
                continue;
            }
            if (i + 1 >= argument.size()) {
                return ExecError::invalidFieldCode;
            }
            const char16_t code = argument.at(++i).unicode();
            hadCode = true;
            switch (code) {
            case u'%': expanded += QLatin1Char('%'); break;
            case u'f': expanded += files.value(0); break;
            case u'u': expanded += addresses.value(0); break;
            case u'c': expanded += entry.name; break;
            case u'k': expanded += entry.path; break;
            case u'i': expanded += entry.icon; break;
            case u'F':
            case u'U': return ExecError::listInsideArgument;
            case u'd':
            case u'D':
            case u'n':
            case u'N':
            case u'v':
            case u'm': break;
            default: return ExecError::invalidFieldCode;
            }
        }
        // An argument made only of codes that gave nothing (a deprecated code, say) goes.
        if (!(hadCode && expanded.isEmpty())) {
            out << expanded;
        }
    }
    if (out.isEmpty() || out.first().isEmpty()) {
        return ExecError::empty;
    }
    return out;
}

std::variant<QList<QStringList>, ExecError> execInvocations(const DesktopEntry& entry, const QList<QUrl>& urls)
{
    const auto one = [&](const QList<QUrl>& items) -> std::variant<QList<QStringList>, ExecError> {
        auto expanded = expandExec(entry, items);
        if (const auto* error = std::get_if<ExecError>(&expanded)) {
            return *error;
        }
        return QList<QStringList> {std::get<QStringList>(expanded)};
    };
    QList<QUrl> accepted;
    for (const QUrl& url : urls) {
        if (url.isValid() && !url.scheme().isEmpty()) {
            accepted << url;
        }
    }
    if (accepted.isEmpty()) {
        return one({});
    }
    auto split = splitExec(entry.exec);
    if (const auto* error = std::get_if<ExecError>(&split)) {
        return *error;
    }
    bool list = false;
    bool singleAddress = false;
    bool singleFile = false;
    for (const QString& argument : std::get<QStringList>(split)) {
        list = list || argument == QLatin1String("%U") || argument == QLatin1String("%F");
        singleAddress = singleAddress || argument.contains(QLatin1String("%u"));
        singleFile = singleFile || argument.contains(QLatin1String("%f"));
    }
    if (list) {
        return one(accepted);
    }
    QList<QStringList> invocations;
    if (!singleAddress && !singleFile) {
        return invocations;
    }
    for (const QUrl& url : accepted) {
        if (!singleAddress && !url.isLocalFile()) {
            continue;
        }
        auto expanded = one({url});
        if (const auto* error = std::get_if<ExecError>(&expanded)) {
            return *error;
        }
        invocations += std::get<QList<QStringList>>(expanded);
    }
    return invocations;
}

} // namespace brenlux
