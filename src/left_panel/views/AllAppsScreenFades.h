#pragma once

#include <cmath>

namespace brenlux {

// The fades of the apps screen when an app is expanded or collapsed, in milliseconds, scaled
// with the layout response (0.35 s by default): the list rows' names and accessories fade out
// as the expanded view comes, and back after a pause when it goes; icons move instead.
struct AllAppsScreenFades {
    int chromeOut = 0;     // list chrome out, ease-out
    int chromeIn = 0;      // list chrome back, ease-in ...
    int chromeInDelay = 0; // ... after this delay
    int viewIn = 0;        // expanded view in, ease-in ...
    int viewInDelay = 0;   // ... after this delay
    int viewOut = 0;       // expanded view out, ease-out

    bool operator==(const AllAppsScreenFades&) const = default;

    static AllAppsScreenFades forResponse(double response)
    {
        const double scale = response / 0.35;
        const auto ms = [scale](double seconds) { return int(std::lround(scale * seconds * 1000)); };
        return {ms(0.1), ms(0.15), ms(0.25), ms(0.15), ms(0.08), ms(0.1)};
    }
};

} // namespace brenlux
