#pragma once

#include <utility>

namespace brenlux {

// Stores `value` in `field` only when the two differ and answers whether it did, so a setter
// publishes a change and nothing else:
//
//   void Model::setTheme(const Theme& value)
//   {
//       if (assignIfChanged(m_theme, value)) {
//           Q_EMIT themeChanged(m_theme);
//       }
//   }
//
// Observers of such a setter can drop their own "only when it changed" memory.
template <typename Field, typename Value>
bool assignIfChanged(Field& field, Value&& value)
{
    if (field == value) {
        return false;
    }
    field = std::forward<Value>(value);
    return true;
}

} // namespace brenlux
