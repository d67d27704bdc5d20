// What the module holds across its instances: each plugin id's defaults, the
// live instances, the call log and the build gate.
#pragma once

#include "BuildGate.h"
#include "CallLog.h"
#include "TestPluginInstance.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class TestPluginModule {
public:
    static TestPluginModule& Get();

    CallLog& Log() { return log_; }
    BuildGate& Gate() { return gate_; }

    static bool IsPluginId(INT pluginId);
    // The defaults of pluginId; an id the module does not offer gets the
    // module's base behaviour, since the host takes whatever it is given.
    TestPluginConfig Defaults(INT pluginId) const;
    // Sets pluginId's defaults and gives them to its live instances.
    bool SetDefaults(INT pluginId, const TestPluginConfig& config);

    TestPluginInstance* Create(CVantoro* host, INT pluginId, HKEY dataKey);
    // Ends the instance behind record; false for a record that is not live.
    bool Destroy(CVantoroPlugin* record);
    TestPluginInstance* Find(const CVantoroPlugin* record) const;

    void BuildStarted() { builds_.fetch_add(1); }
    void BuildEnded() { builds_.fetch_sub(1); }

    // record null: the lists of every live instance.
    TestPluginState State(const CVantoroPlugin* record) const;
    void Reset();

private:
    TestPluginModule();

    mutable std::mutex mutex_;
    std::vector<TestPluginConfig> defaults_;
    std::vector<std::unique_ptr<TestPluginInstance>> instances_;
    CallLog log_;
    BuildGate gate_;
    std::atomic<INT> builds_{0};
};
