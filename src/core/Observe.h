#pragma once

#include "core/Subscription.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace brenlux {

// Calls `handler` with the current value at once, then with the new value after every change.
//
//   auto sub = observe(prefs, &AppPreferences::reduceMotion, &AppPreferences::reduceMotionChanged,
//                      [](bool on) { ... });
//
// The getter is read again after each change signal, so the signal's own arguments do not matter.
// Dropping the returned subscription stops the calls; so does destroying the observed object.
template <typename Object, typename Getter, typename Signal, typename Handler>
Subscription observe(Object* object, Getter getter, Signal changed, Handler handler)
{
    if (object == nullptr) {
        return {};
    }
    std::invoke(handler, std::invoke(getter, object));
    QPointer<Object> guard(object);
    auto connection = QObject::connect(object, changed, object, [guard, getter, handler]() {
        if (guard) {
            std::invoke(handler, std::invoke(getter, guard.data()));
        }
    });
    return Subscription(std::move(connection));
}

// Calls `handler` after every change only (no call at once).
template <typename Object, typename Getter, typename Signal, typename Handler>
Subscription observeChanges(Object* object, Getter getter, Signal changed, Handler handler)
{
    if (object == nullptr) {
        return {};
    }
    QPointer<Object> guard(object);
    auto connection = QObject::connect(object, changed, object, [guard, getter, handler]() {
        if (guard) {
            std::invoke(handler, std::invoke(getter, guard.data()));
        }
    });
    return Subscription(std::move(connection));
}

namespace detail {

template <typename Object, typename Getter, typename Map>
using MappedValue = std::decay_t<std::invoke_result_t<Map, std::invoke_result_t<Getter, Object*>>>;

template <typename Object, typename Getter, typename Signal, typename Map, typename Apply>
Subscription followDistinct(Object* object, Getter getter, Signal changed, Map map, Apply apply, bool applyCurrent)
{
    using Mapped = MappedValue<Object, Getter, Map>;
    if (object == nullptr) {
        return {};
    }
    auto last = std::make_shared<std::optional<Mapped>>();
    if (!applyCurrent) {
        *last = std::invoke(map, std::invoke(getter, object));
    }
    return observe(object, getter, changed, [last, map, apply](const auto& value) {
        Mapped mapped = std::invoke(map, value);
        if (*last == mapped) {
            return;
        }
        *last = std::move(mapped);
        std::invoke(apply, **last);
    });
}

} // namespace detail

// Hands `apply` the current value passed through `map` at once, then each new mapped value that
// differs from the last one handed over: a section of settings whose other fields changed wakes
// nobody who follows only one of its fields.
//
//   auto sub = followDistinct(settings, &SettingsModel::general, &SettingsModel::generalChanged,
//                             [](const GeneralSettings& g) { return g.showMenuBarIcon; },
//                             [](bool shown) { ... });
template <typename Object, typename Getter, typename Signal, typename Map, typename Apply>
Subscription followDistinct(Object* object, Getter getter, Signal changed, Map map, Apply apply)
{
    return detail::followDistinct(object, getter, changed, std::move(map), std::move(apply), true);
}

// The same, but the current value is only remembered: `apply` hears the distinct changes after it.
template <typename Object, typename Getter, typename Signal, typename Map, typename Apply>
Subscription followDistinctChanges(Object* object, Getter getter, Signal changed, Map map, Apply apply)
{
    return detail::followDistinct(object, getter, changed, std::move(map), std::move(apply), false);
}

} // namespace brenlux
