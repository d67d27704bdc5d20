#include "PluginProcedures.h"

#include "NodeList.h"
#include "TestPluginModule.h"

#include <ce/ce.h>

#include <algorithm>

namespace {

TestPluginLogEntry InstanceEntry(TestPluginCall call, const TestPluginInstance& instance)
{
    TestPluginLogEntry entry = NewLogEntry(call);
    entry.Instance = instance.Record();
    entry.PluginId = instance.PluginId();
    return entry;
}

void Log(const TestPluginLogEntry& entry)
{
    TestPluginModule::Get().Log().Append(entry);
}

void FillCell(HDC dc, const RECT& cell, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &cell, brush);
    DeleteObject(brush);
}

INT WINAPI DrawNode(CVantoroPlugin* plugin, CVantoroNode* node, HDC dc, HDC, RECT* cell, BOOL selected,
                    BYTE* drawCaption)
{
    TestPluginInstance& instance = *TestPluginInstance::FromRecord(plugin);
    const TestPluginConfig config = instance.Config();
    TestPluginLogEntry entry = InstanceEntry(kTestPluginCallDrawNode, instance);
    entry.Node = node;
    entry.Selected = selected;
    entry.DrawCaption = drawCaption ? *drawCaption : 0;
    entry.Cell = *cell;
    if (config.DrawMode != kTestPluginDrawDecline) {
        if (config.CopyBackground) {
            const INT area[4] = {cell->left, cell->top, cell->right - cell->left, cell->bottom - cell->top};
            instance.Host()->CopyBackground(plugin, dc, area);
        }
        FillCell(dc, *cell, config.DrawColor);
        if (config.DrawMode == kTestPluginDrawFillNoCaption && drawCaption)
            *drawCaption = 0;
        entry.Result = 1;
    }
    Log(entry);
    return entry.Result;
}

void WINAPI ActivateNode(CVantoroPlugin* plugin, CVantoroNode* node, BYTE* keepOpen)
{
    TestPluginInstance& instance = *TestPluginInstance::FromRecord(plugin);
    if (instance.Config().KeepOpen)
        *keepOpen = 1;
    TestPluginLogEntry entry = InstanceEntry(kTestPluginCallActivateNode, instance);
    entry.Node = node;
    entry.Result = *keepOpen;
    Log(entry);
}

INT WINAPI QueryActivateNode(CVantoroPlugin* plugin, CVantoroNode* node)
{
    TestPluginInstance& instance = *TestPluginInstance::FromRecord(plugin);
    TestPluginLogEntry entry = InstanceEntry(kTestPluginCallQueryActivateNode, instance);
    entry.Node = node;
    entry.Result = instance.Config().QueryActivate;
    Log(entry);
    return entry.Result;
}

bool Cancelled(const BuildNodeCancel* cancel)
{
    return cancel && IsBuildNodeCancelled(cancel);
}

// Spends the build's time at the gate and on the clock; false when it
// stopped early because the request was cancelled.
bool WaitOutBuild(const TestPluginConfig& config, const BuildNodeCancel* cancel)
{
    const bool watch = !config.IgnoreCancel;
    if (config.Gate && !TestPluginModule::Get().Gate().Pass(cancel, watch))
        return false;
    for (DWORD waited = 0; waited < config.BuildMs;) {
        if (watch && Cancelled(cancel))
            return false;
        const DWORD step = std::min(kTestPluginBuildStepMs, config.BuildMs - waited);
        Sleep(step);
        waited += step;
    }
    return !(watch && Cancelled(cancel));
}

CVantoroNode* MakeResult(const TestPluginConfig& config, INT* count, INT* cellWidth, INT* cellHeight)
{
    if (config.CellWidth != kTestPluginCellUnchanged)
        *cellWidth = config.CellWidth;
    if (config.CellHeight != kTestPluginCellUnchanged)
        *cellHeight = config.CellHeight;
    *count = config.Nodes + config.CountDelta;
    return config.NullBuild ? nullptr : NewNodeList(config.Nodes);
}

void ReloadIfAsked(TestPluginInstance& instance)
{
    if (!instance.Config().ReloadOnBuild)
        return;
    HKEY key = nullptr;
    instance.Host()->OpenPluginDataKey(instance.Record(), &key);
    if (!key)
        return;
    instance.ReloadConfig(key);
    RegCloseKey(key);
}

CVantoroNode* WINAPI BuildNodes(CVantoroPlugin* plugin, BuildNodeCancel* cancel, INT* count, INT* cellWidth,
                                INT* cellHeight, INT panelWidth, INT panelHeight)
{
    TestPluginModule& module = TestPluginModule::Get();
    module.BuildStarted();
    TestPluginInstance& instance = *TestPluginInstance::FromRecord(plugin);
    TestPluginLogEntry entry = InstanceEntry(kTestPluginCallBuildNodes, instance);
    entry.CellWidth = *cellWidth;
    entry.CellHeight = *cellHeight;
    entry.PanelWidth = panelWidth;
    entry.PanelHeight = panelHeight;
    entry.Host = cancel ? cancel->Host : nullptr;
    ReloadIfAsked(instance);
    const TestPluginConfig config = instance.Config();
    CVantoroNode* first = nullptr;
    *count = 0;
    if (WaitOutBuild(config, cancel))
        first = MakeResult(config, count, cellWidth, cellHeight);
    else
        entry.Result = 1;
    instance.AdoptList(first);
    entry.Node = first;
    entry.Count = *count;
    entry.Cancelled = Cancelled(cancel);
    Log(entry);
    module.BuildEnded();
    return first;
}

void WINAPI ReleaseNodes(CVantoroPlugin* plugin, CVantoroNode* first, INT zero)
{
    TestPluginInstance& instance = *TestPluginInstance::FromRecord(plugin);
    TestPluginLogEntry entry = InstanceEntry(kTestPluginCallReleaseNodes, instance);
    entry.Node = first;
    entry.Count = zero;
    entry.Result = instance.ReleaseList(first);
    Log(entry);
}

void SetSoftKey(SoftKey* key, const WCHAR* label)
{
    if (!key)
        return;
    wcscpy_s(key->Label, label);
    key->Visible = label[0] != 0;
}

void WINAPI GetSoftKeys(CVantoroPlugin* plugin, SoftKey* first, SoftKey* second)
{
    TestPluginInstance& instance = *TestPluginInstance::FromRecord(plugin);
    const TestPluginConfig config = instance.Config();
    SetSoftKey(first, config.SoftKey1);
    SetSoftKey(second, config.SoftKey2);
    Log(InstanceEntry(kTestPluginCallGetSoftKeys, instance));
}

void RunSoftKeyAction(TestPluginInstance& instance, INT action)
{
    CVantoro* host = instance.Host();
    switch (action) {
    case kTestPluginActionRequestBuild:
        host->RequestBuildNodes(instance.Record());
        break;
    case kTestPluginActionClosePanel:
        host->ClosePanel(instance.Record());
        break;
    case kTestPluginActionActivate:
        host->Activate(0);
        break;
    default:
        break;
    }
}

void WINAPI SoftKeyCommand(CVantoroPlugin* plugin, CVantoroNode* selected, INT isFirst)
{
    TestPluginInstance& instance = *TestPluginInstance::FromRecord(plugin);
    const TestPluginConfig config = instance.Config();
    RunSoftKeyAction(instance, isFirst ? config.SoftKeyAction1 : config.SoftKeyAction2);
    TestPluginLogEntry entry = InstanceEntry(kTestPluginCallSoftKeyCommand, instance);
    entry.Node = selected;
    entry.Selected = isFirst;
    Log(entry);
}

template <typename Procedure>
Procedure Unless(DWORD omit, DWORD bit, Procedure procedure)
{
    return (omit & bit) ? nullptr : procedure;
}

}  // namespace

void SetProcedures(CVantoroPlugin& record, DWORD omit)
{
    record.DrawNode = Unless(omit, kTestPluginOmitDrawNode, &DrawNode);
    record.ActivateNode = Unless(omit, kTestPluginOmitActivateNode, &ActivateNode);
    record.QueryActivateNode = Unless(omit, kTestPluginOmitQueryActivateNode, &QueryActivateNode);
    record.BuildNodes = Unless(omit, kTestPluginOmitBuildNodes, &BuildNodes);
    record.ReleaseNodes = Unless(omit, kTestPluginOmitReleaseNodes, &ReleaseNodes);
    record.GetSoftKeys = Unless(omit, kTestPluginOmitGetSoftKeys, &GetSoftKeys);
    record.SoftKeyCommand = Unless(omit, kTestPluginOmitSoftKeyCommand, &SoftKeyCommand);
}
