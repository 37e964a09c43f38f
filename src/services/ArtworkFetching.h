#pragma once

#include "services/ArtworkImage.h"
#include "services/PlayerRecords.h"

#include <QCoroTask>

#include <optional>

namespace brenlux {

// Finds the cover of a report's track; none when there is none to be had.
class ArtworkFetching {
public:
    virtual ~ArtworkFetching() = default;
    virtual QCoro::Task<std::optional<ArtworkImage>> artwork(PlayerReport report) = 0;
};

} // namespace brenlux
