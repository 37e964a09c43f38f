#pragma once

#include "core/FoldForSearch.h"

#include <QCoreApplication>
#include <QString>

namespace brenlux {

// A text for people, translated in the left panel's context.
inline QString leftPanelText(const char* english)
{
    return QCoreApplication::translate("LeftPanel", english);
}

// A query as the panel's filters use it: trimmed of whitespace and newlines and folded once, so
// that each text costs one fold and one substring test.
class LeftPanelQuery {
public:
    explicit LeftPanelQuery(const QString& query)
        : m_folded(foldForSearch(query.trimmed()))
    {
    }
    bool isEmpty() const { return m_folded.isEmpty(); }
    // Every text matches an empty query.
    bool matches(const QString& text) const { return m_folded.isEmpty() || foldForSearch(text).contains(m_folded); }
    const QString& folded() const { return m_folded; }

private:
    QString m_folded;
};

} // namespace brenlux
