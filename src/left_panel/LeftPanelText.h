#pragma once

#include "core/FoldForSearch.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace brenlux {

// A text for people, translated in the left panel's context.
inline QString leftPanelText(const char* english)
{
    return QCoreApplication::translate("LeftPanel", english);
}

// The folds of the texts of one list that is read afresh on every keystroke, kept by position:
// the sources hand out the same (shared) strings on every read, even when they build their
// lists anew, so a text equal to the one last seen at its position keeps its fold.
class LeftPanelFoldCache {
public:
    const QString& folded(qsizetype position, const QString& text)
    {
        if (position >= m_entries.size()) {
            m_entries.resize(position + 1);
        }
        auto& [seen, folded] = m_entries[position];
        if (seen != text) { // the same string compares at once
            seen = text;
            folded = foldForSearch(text);
        }
        return folded;
    }
    // Forgets the positions from `size` on.
    void truncate(qsizetype size)
    {
        if (m_entries.size() > size) {
            m_entries.resize(size);
        }
    }

private:
    QList<std::pair<QString, QString>> m_entries; // an empty text folds to an empty one
};

// A query as the panel's filters use it: trimmed of whitespace and newlines and folded once, so
// that each text costs one fold (none when a cache kept it) and one substring test.
class LeftPanelQuery {
public:
    explicit LeftPanelQuery(const QString& query)
        : m_folded(foldForSearch(query.trimmed()))
    {
    }
    bool isEmpty() const { return m_folded.isEmpty(); }
    // Every text matches an empty query.
    bool matches(const QString& text) const { return m_folded.isEmpty() || foldForSearch(text).contains(m_folded); }
    // The same for the text at `position` of a list whose folds `folds` keeps.
    bool matches(const QString& text, LeftPanelFoldCache& folds, qsizetype position) const
    {
        return m_folded.isEmpty() || folds.folded(position, text).contains(m_folded);
    }
    const QString& folded() const { return m_folded; }

private:
    QString m_folded;
};

} // namespace brenlux
