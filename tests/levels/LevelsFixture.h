#pragma once
// Test fixture for the level catalogues: a fresh in-memory store is current, the shared random
// source starts from a fixed seed, and the log is captured.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/scene/Random.h"
#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace RampartTest {

class LevelsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SetPrefs(&store);
        Engine::Random::InitState(20240601);
    }
    void TearDown() override { Engine::SetPrefs(nullptr); }

    // What a restart sees: a new store object holding only what the old one had stored.
    static void CopyStore(const Engine::KeyValueStore& from, Engine::KeyValueStore& to) {
        for (const Engine::StoredEntry& entry : from.Entries()) {
            if (const int* i = std::get_if<int>(&entry.Value)) to.SetInt(entry.Key, *i);
            if (const float* f = std::get_if<float>(&entry.Value)) to.SetFloat(entry.Key, *f);
            if (const std::string* s = std::get_if<std::string>(&entry.Value)) to.SetString(entry.Key, *s);
        }
    }

    Engine::MemoryKeyValueStore store;
    Engine::Log::ScopedCapture log;
};

} // namespace RampartTest
