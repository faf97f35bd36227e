#pragma once
// The per-user settings store: texts under application "QRT701", section "Settings". Read once at
// start-up, written once at exit; nothing else touches it.

#include <map>
#include <string>
#include <string_view>

namespace qrt {

inline constexpr std::string_view kSettingsApplication = "QRT701";
inline constexpr std::string_view kSettingsSection = "Settings";

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text; a missing key reads as an empty text.
    virtual std::string Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, std::string_view value) = 0;
    // Makes the written values permanent; false when they could not be written.
    virtual bool Flush() { return true; }
    // Why the stored settings could not be read, for the operator; empty when they could. The
    // program then starts as on a first start, with the defaults.
    virtual std::string Problem() const { return {}; }
};

// A store held in memory, for tests and for running without a permanent store.
class MemorySettingsStore : public SettingsStore {
public:
    std::string Get(std::string_view key) const override {
        auto it = values_.find(std::string(key));
        return it == values_.end() ? std::string() : it->second;
    }
    void Set(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    bool Has(std::string_view key) const { return values_.count(std::string(key)) != 0; }
    void Remove(std::string_view key) { values_.erase(std::string(key)); }
    const std::map<std::string, std::string>& Values() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

} // namespace qrt
