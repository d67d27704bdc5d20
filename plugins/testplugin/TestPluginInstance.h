// One plugin instance: its behaviour record and the node lists it has handed
// out. The host's build worker and its user-interface thread both reach it.
#pragma once

#include "testplugin_control.h"

#include <mutex>
#include <vector>

class TestPluginInstance {
public:
    // Makes the instance record the host will hold. The host frees that
    // record with the global operator delete, so it is a bare CVantoroPlugin
    // from plain new; the record's private area points back here.
    TestPluginInstance(CVantoro* host, INT pluginId, const TestPluginConfig& config);
    // Frees every list the host has not handed back: a list the host stopped
    // using because another replaced it is never released.
    ~TestPluginInstance();
    TestPluginInstance(const TestPluginInstance&) = delete;
    TestPluginInstance& operator=(const TestPluginInstance&) = delete;

    static TestPluginInstance* FromRecord(const CVantoroPlugin* record);

    CVantoroPlugin* Record() const { return record_; }
    CVantoro* Host() const { return host_; }
    INT PluginId() const { return pluginId_; }

    TestPluginConfig Config() const;
    // Takes config whole, including which procedures the record offers.
    void SetConfig(const TestPluginConfig& config);
    // Lays the values present in key over the current behaviour; the record's
    // procedures stay as they are, since the host may be reading them.
    void ReloadConfig(HKEY key);

    void AdoptList(CVantoroNode* first);
    // Frees first's list when this instance handed it out; false otherwise.
    bool ReleaseList(CVantoroNode* first);
    INT LiveLists() const;

private:
    mutable std::mutex mutex_;
    CVantoroPlugin* record_;
    CVantoro* host_;
    INT pluginId_;
    TestPluginConfig config_;
    std::vector<CVantoroNode*> lists_;
};
