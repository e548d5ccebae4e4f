#pragma once
// Test support: an in-memory key-value store that keeps a journal of every write and flush, so tests
// can check that each change is stored and flushed at once, and in which order. An optional note
// function adds context to each journal line (for example how many signals exist at that moment).
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/GlobalStore.h"
#include "platform/store/KeyValueStore.h"

namespace RampartTest {

class RecordingStore final : public Engine::KeyValueStore {
public:
    // Lines like "set c_wallet_0=25" and "save", each followed by " [note]" when Note is set.
    std::vector<std::string> Journal;
    std::function<std::string()> Note;
    int Saves = 0;

    void DeleteKey(std::string_view key) override {
        auto it = _values.find(key);
        if (it != _values.end()) _values.erase(it);
    }
    void DeleteAll() override { _values.clear(); }
    bool Save() override {
        ++Saves;
        Write("save");
        return true;
    }
    std::vector<Engine::StoredEntry> Entries() const override {
        std::vector<Engine::StoredEntry> out;
        for (const auto& [key, value] : _values) out.push_back({key, value});
        return out;
    }

protected:
    const Engine::StoredValue* Find(std::string_view key) const override {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }
    void Put(std::string_view key, Engine::StoredValue value) override {
        std::string text = std::visit(
            [](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    return v;
                else
                    return std::to_string(v);
            },
            value);
        Write("set " + std::string(key) + "=" + text);
        _values.insert_or_assign(std::string(key), std::move(value));
    }

private:
    void Write(std::string line) {
        if (Note) line += " [" + Note() + "]";
        Journal.push_back(std::move(line));
    }
    std::map<std::string, Engine::StoredValue, std::less<>> _values;
};

// Makes a RecordingStore current for its lifetime.
class ScopedPrefs {
public:
    explicit ScopedPrefs(Engine::KeyValueStore& store) { Engine::SetPrefs(&store); }
    ~ScopedPrefs() { Engine::SetPrefs(nullptr); }
    ScopedPrefs(const ScopedPrefs&) = delete;
    ScopedPrefs& operator=(const ScopedPrefs&) = delete;
};

} // namespace RampartTest
