#pragma once

#include "core/Subscription.h"

#include <QObject>
#include <QPointer>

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

} // namespace brenlux
