#pragma once

#include "left_panel/TabMeaningSearching.h"

#include <QList>

namespace brenlux::test {

// A meaning search that records every pass it is given and answers only when a test calls answer().
class FakeTabMeaningSearch final : public TabMeaningSearching {
public:
    struct Pass {
        QString query;
        QList<MeaningSearchTab> tabs;
    };
    QList<Pass> passes;

    void setMatched(Matched matched) override { m_matched = std::move(matched); }
    void update(const QString& query, const QList<MeaningSearchTab>& tabs) override { passes.append({query, tabs}); }

    bool isConnected() const { return bool(m_matched); }
    void answer(const QString& query, const QSet<QString>& tabIDs)
    {
        if (m_matched) {
            m_matched(query, tabIDs);
        }
    }

private:
    Matched m_matched;
};

} // namespace brenlux::test
