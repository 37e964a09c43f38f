#pragma once

#include <QString>

#include <functional>

namespace brenlux::test {

// Points HOME and the XDG folders at a private temporary folder before anything runs, so
// that no test reads or writes the real home. Returns the folder; removed at exit.
QString installPrivateHome();

// The private home made by installPrivateHome().
QString privateHome();

// How many times longer waits may take in this build (BRENLUX_TEST_TIME_SCALE, at least 1).
int timeScale();

// Runs the event loop until `done` answers true or `timeoutMs` (times `timeScale()`) passes;
// answers `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 15000);

// The project's source folder (for fixtures).
QString sourceDir();

// The private home's applications folder, where tests write desktop entries.
QString applicationsFolder();

} // namespace brenlux::test
