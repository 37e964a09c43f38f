#pragma once

#include <QHash>
#include <QList>

#include <functional>
#include <type_traits>

namespace brenlux {

// Finds the first element of a list with a key (`keyOf`: a member or function of the element) by
// one hash lookup instead of a scan. The positions are made on the first lookup in a list and
// kept while it is the same list: the list is held (shared, not copied), so its storage cannot be
// handed to another list meanwhile, and a list that was changed since is a different one and gets
// its positions made again.
template <typename Item, auto keyOf>
class ListLookup {
public:
    using Key = std::decay_t<std::invoke_result_t<decltype(keyOf), const Item&>>;

    // The first element of `list` whose key is `key`, or null.
    const Item* find(const QList<Item>& list, const Key& key) const
    {
        if (list.constData() != m_list.constData() || list.size() != m_list.size()) {
            m_list = list;
            m_positions.clear();
            m_positions.reserve(list.size());
            for (qsizetype i = list.size() - 1; i >= 0; --i) {
                m_positions.insert(std::invoke(keyOf, list[i]), i); // backwards, so that the first of a key stays
            }
        }
        const auto found = m_positions.constFind(key);
        return found == m_positions.cend() ? nullptr : &list[*found];
    }

private:
    mutable QList<Item> m_list;
    mutable QHash<Key, qsizetype> m_positions;
};

} // namespace brenlux
