#pragma once

#include <QLoggingCategory>

// Declares and defines logging categories named "com.dorvalmenkite.brenlux.<name>".
//
//   // in a header:  BRENLUX_DECLARE_LOG(lcMigration)
//   // in a source:  BRENLUX_LOG(lcMigration, "migration")
//   qCInfo(lcMigration) << "kept" << count << "stores";
#define BRENLUX_DECLARE_LOG(function) Q_DECLARE_LOGGING_CATEGORY(function)
#define BRENLUX_LOG(function, name) Q_LOGGING_CATEGORY(function, "com.dorvalmenkite.brenlux." name)

namespace brenlux {

inline constexpr const char* kLogPrefix = "com.dorvalmenkite.brenlux.";

} // namespace brenlux
