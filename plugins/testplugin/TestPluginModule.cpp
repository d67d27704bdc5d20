#include "TestPluginModule.h"

#include "PluginConfig.h"

#include <algorithm>

TestPluginModule& TestPluginModule::Get()
{
    static TestPluginModule module;
    return module;
}

TestPluginModule::TestPluginModule() : defaults_(kTestPluginIdCount, DefaultConfig()) {}

bool TestPluginModule::IsPluginId(INT pluginId)
{
    return pluginId >= kTestPluginFirstId && pluginId < kTestPluginFirstId + kTestPluginIdCount;
}

TestPluginConfig TestPluginModule::Defaults(INT pluginId) const
{
    if (!IsPluginId(pluginId))
        return DefaultConfig();
    std::lock_guard lock(mutex_);
    return defaults_[pluginId - kTestPluginFirstId];
}

bool TestPluginModule::SetDefaults(INT pluginId, const TestPluginConfig& config)
{
    if (!IsPluginId(pluginId))
        return false;
    std::lock_guard lock(mutex_);
    defaults_[pluginId - kTestPluginFirstId] = config;
    for (const auto& instance : instances_) {
        if (instance->PluginId() == pluginId)
            instance->SetConfig(config);
    }
    return true;
}

TestPluginInstance* TestPluginModule::Create(CVantoro* host, INT pluginId, HKEY dataKey)
{
    TestPluginConfig config = Defaults(pluginId);
    if (dataKey)
        ReadConfig(dataKey, config);
    auto instance = std::make_unique<TestPluginInstance>(host, pluginId, config);
    std::lock_guard lock(mutex_);
    instances_.push_back(std::move(instance));
    return instances_.back().get();
}

bool TestPluginModule::Destroy(CVantoroPlugin* record)
{
    std::unique_ptr<TestPluginInstance> ended;
    {
        std::lock_guard lock(mutex_);
        auto found = std::find_if(instances_.begin(), instances_.end(),
                                  [record](const auto& instance) { return instance->Record() == record; });
        if (found == instances_.end())
            return false;
        ended = std::move(*found);
        instances_.erase(found);
    }
    return true;
}

TestPluginInstance* TestPluginModule::Find(const CVantoroPlugin* record) const
{
    std::lock_guard lock(mutex_);
    for (const auto& instance : instances_) {
        if (instance->Record() == record)
            return instance.get();
    }
    return nullptr;
}

TestPluginState TestPluginModule::State(const CVantoroPlugin* record) const
{
    TestPluginState state{};
    state.BuildsInProgress = builds_.load();
    state.BuildsAtGate = gate_.Waiting();
    state.GatePermits = gate_.Permits();
    std::lock_guard lock(mutex_);
    state.LiveInstances = static_cast<INT>(instances_.size());
    for (const auto& instance : instances_) {
        if (!record || instance->Record() == record)
            state.LiveLists += instance->LiveLists();
    }
    return state;
}

void TestPluginModule::Reset()
{
    {
        std::lock_guard lock(mutex_);
        std::fill(defaults_.begin(), defaults_.end(), DefaultConfig());
    }
    log_.Clear();
    log_.Enable(true);
    gate_.Reset();
}
