#pragma once
// Test fixture: a fresh in-memory store is current for each test, and the log is captured.
#include <gtest/gtest.h>

#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace RampartTest {

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { Engine::SetPrefs(&store); }
    void TearDown() override { Engine::SetPrefs(nullptr); }

    Engine::MemoryKeyValueStore store;
    Engine::Log::ScopedCapture log;
};

} // namespace RampartTest
