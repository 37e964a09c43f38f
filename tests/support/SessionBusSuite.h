#pragma once

#include "support/PrivateBus.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

namespace brenlux::test {

// A test suite whose process talks to a private bus as its session bus: the services under
// test, the fakes they meet there and the programs they start. One bus serves the whole suite,
// as the process keeps its first session-bus connection.
template <typename Base = ::testing::Test>
class SessionBusSuite : public Base {
protected:
    static void SetUpTestSuite()
    {
        bus = std::make_unique<PrivateBus>();
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toUtf8());
    }
    static void TearDownTestSuite() { bus.reset(); }

    inline static std::unique_ptr<PrivateBus> bus;
};

} // namespace brenlux::test
