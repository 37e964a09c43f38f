#pragma once

#include <QString>

namespace brenlux {

// The page in front of a browser window: its title and address.
struct FrontTab {
    QString title;
    QString url;
    bool operator==(const FrontTab&) const = default;
};

} // namespace brenlux
