#pragma once

#include <QHashFunctions>
#include <QString>

#include <variant>
#include <vector>

namespace brenlux {

// A cell of the library's activity heatmap: its row and its column in that row.
struct LibraryActivityCellID {
    int row = 0;
    int column = 0;

    bool operator==(const LibraryActivityCellID&) const = default;
};

inline size_t qHash(const LibraryActivityCellID& id, size_t seed = 0) noexcept
{
    return qHashMulti(seed, id.row, id.column);
}

// What one day of activity held.
struct LibraryActivityDayDetail {
    struct Sessions {
        int count = 0;
        bool operator==(const Sessions&) const = default;
    };
    struct Commits {
        int count = 0;
        bool operator==(const Commits&) const = default;
    };
    struct Duration {
        int minutes = 0;
        bool operator==(const Duration&) const = default;
    };
    struct Item {
        QString name;
        std::variant<Sessions, Commits, Duration> value;
        bool operator==(const Item&) const = default;
    };

    QString title;
    QString status;
    int activeMinutes = 0;
    std::vector<Item> items;

    bool operator==(const LibraryActivityDayDetail&) const = default;
};

} // namespace brenlux
