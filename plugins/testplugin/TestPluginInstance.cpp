#include "TestPluginInstance.h"

#include "NodeList.h"
#include "PluginConfig.h"
#include "PluginProcedures.h"

#include <algorithm>
#include <cstring>

static_assert(sizeof(TestPluginInstance*) <= sizeof(CVantoroPlugin::PluginPrivate));

TestPluginInstance::TestPluginInstance(CVantoro* host, INT pluginId, const TestPluginConfig& config)
    : record_(new CVantoroPlugin{}), host_(host), pluginId_(pluginId), config_(config)
{
    TestPluginInstance* self = this;
    std::memcpy(record_->PluginPrivate, &self, sizeof(self));
    SetProcedures(*record_, config.Omit);
}

TestPluginInstance::~TestPluginInstance()
{
    for (CVantoroNode* first : lists_)
        DeleteNodeList(first);
    std::memset(record_->PluginPrivate, 0, sizeof(record_->PluginPrivate));
}

TestPluginInstance* TestPluginInstance::FromRecord(const CVantoroPlugin* record)
{
    TestPluginInstance* self = nullptr;
    std::memcpy(&self, record->PluginPrivate, sizeof(self));
    return self;
}

TestPluginConfig TestPluginInstance::Config() const
{
    std::lock_guard lock(mutex_);
    return config_;
}

void TestPluginInstance::SetConfig(const TestPluginConfig& config)
{
    {
        std::lock_guard lock(mutex_);
        config_ = config;
    }
    SetProcedures(*record_, config.Omit);
}

void TestPluginInstance::ReloadConfig(HKEY key)
{
    std::lock_guard lock(mutex_);
    const DWORD omit = config_.Omit;
    ReadConfig(key, config_);
    config_.Omit = omit;
}

void TestPluginInstance::AdoptList(CVantoroNode* first)
{
    if (!first)
        return;
    std::lock_guard lock(mutex_);
    lists_.push_back(first);
}

bool TestPluginInstance::ReleaseList(CVantoroNode* first)
{
    std::lock_guard lock(mutex_);
    auto found = std::find(lists_.begin(), lists_.end(), first);
    if (!first || found == lists_.end())
        return false;
    lists_.erase(found);
    DeleteNodeList(first);
    return true;
}

INT TestPluginInstance::LiveLists() const
{
    std::lock_guard lock(mutex_);
    return static_cast<INT>(lists_.size());
}
