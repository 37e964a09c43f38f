#include "core/FoldForSearch.h"

#include <algorithm>

namespace brenlux {

namespace {

// The full case foldings that expand to more than one character and do not already come apart
// under canonical decomposition (those lose their marks instead).
const char16_t* fullFolding(char16_t c)
{
    switch (c) {
    case u'\u00DF': // sharp s
    case u'\u1E9E': // capital sharp s
        return u"ss";
    case u'\u0149': return u"\u02BCn";
    case u'\u0587': return u"\u0565\u0582";
    case u'\u1E9A': return u"a\u02BE";
    case u'\uFB00': return u"ff";
    case u'\uFB01': return u"fi";
    case u'\uFB02': return u"fl";
    case u'\uFB03': return u"ffi";
    case u'\uFB04': return u"ffl";
    case u'\uFB05':
    case u'\uFB06':
        return u"st";
    case u'\uFB13': return u"\u0574\u0576";
    case u'\uFB14': return u"\u0574\u0565";
    case u'\uFB15': return u"\u0574\u056B";
    case u'\uFB16': return u"\u057E\u0576";
    case u'\uFB17': return u"\u0574\u056D";
    default: return nullptr;
    }
}

} // namespace

QString foldForSearch(const QString& text)
{
    // Plain ASCII has nothing to decompose and no marks, and folds to its lower case.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        QString out(text.size(), Qt::Uninitialized);
        char16_t* to = reinterpret_cast<char16_t*>(out.data());
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            *to++ = u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
        }
        return out;
    }
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing) {
            continue;
        }
        if (const char16_t* expanded = fullFolding(c.unicode())) {
            out += QString::fromUtf16(expanded);
        } else {
            out += c;
        }
    }
    return out.toCaseFolded();
}

bool containsFolded(const QString& text, const QString& query)
{
    return foldForSearch(text).contains(foldForSearch(query));
}

} // namespace brenlux
