// The control entry point through which tests steer the module at run time.
#include "TestPluginModule.h"

namespace {

bool SetConfig(TestPluginModule& module, const TestPluginCommand& command)
{
    if (!command.Instance)
        return module.SetDefaults(command.PluginId, command.Config);
    TestPluginInstance* instance = module.Find(command.Instance);
    if (instance)
        instance->SetConfig(command.Config);
    return instance != nullptr;
}

bool GetConfig(TestPluginModule& module, TestPluginCommand& command)
{
    if (!command.Instance) {
        command.Config = module.Defaults(command.PluginId);
        return TestPluginModule::IsPluginId(command.PluginId);
    }
    const TestPluginInstance* instance = module.Find(command.Instance);
    if (instance)
        command.Config = instance->Config();
    return instance != nullptr;
}

bool GetState(TestPluginModule& module, TestPluginCommand& command)
{
    if (command.Instance && !module.Find(command.Instance))
        return false;
    command.State = module.State(command.Instance);
    return true;
}

bool Run(TestPluginModule& module, TestPluginCommand& command)
{
    switch (command.Id) {
    case kTestPluginReset:
        module.Reset();
        return true;
    case kTestPluginSetConfig:
        return SetConfig(module, command);
    case kTestPluginGetConfig:
        return GetConfig(module, command);
    case kTestPluginReadLog:
        command.Count = module.Log().Read(command.First, command.Capacity, command.Entries);
        return true;
    case kTestPluginClearLog:
        module.Log().Clear();
        return true;
    case kTestPluginEnableLog:
        module.Log().Enable(command.Value != 0);
        return true;
    case kTestPluginOpenGate:
        if (command.Value <= 0)
            return false;
        module.Gate().Open(command.Value);
        return true;
    case kTestPluginGetState:
        return GetState(module, command);
    case kTestPluginGetGateEvent:
        command.Event = module.Gate().ArrivalEvent();
        return true;
    }
    return false;
}

}  // namespace

INT WINAPI TestPluginControl(TestPluginCommand* command)
{
    return command && Run(TestPluginModule::Get(), *command);
}
