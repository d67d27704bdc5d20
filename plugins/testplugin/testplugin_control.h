// The test plugin module (testplugin.dll) as the host's tests drive it: the
// plugin ids it offers, the "Data" values that set an instance's behaviour,
// the exported control entry point that changes behaviour at run time, and
// the log of every call the module receives.
//
// Behaviour comes in three layers, each overriding the one before:
//   1. the module's defaults for a plugin id (kTestPluginSetConfig with no
//      instance changes them, and every live instance of that id with them);
//   2. the values present in the item's "Data" key when the instance is
//      created (and again at each build when "ReloadOnBuild" is set);
//   3. kTestPluginSetConfig naming an instance.
#pragma once

#include <VantoroPlugin.h>
#include <ce/types.h>

// The module's file name in the plugins folder.
inline constexpr const WCHAR* kTestPluginModuleName = u"testplugin.dll";

// The plugin ids QueryAvailablePlugins offers, named "Test Plugin 1" to
// "Test Plugin 4". Ids 1 and 2 have an options procedure, 3 and 4 none.
inline constexpr INT kTestPluginFirstId = 1;
inline constexpr INT kTestPluginIdCount = 4;
inline constexpr INT kTestPluginFirstIdWithoutOptions = 3;

// Bits of TestPluginConfig::Omit: the procedures the instance record leaves
// null.
inline constexpr DWORD kTestPluginOmitDrawNode = 1u << 0;
inline constexpr DWORD kTestPluginOmitActivateNode = 1u << 1;
inline constexpr DWORD kTestPluginOmitQueryActivateNode = 1u << 2;
inline constexpr DWORD kTestPluginOmitBuildNodes = 1u << 3;
inline constexpr DWORD kTestPluginOmitReleaseNodes = 1u << 4;
inline constexpr DWORD kTestPluginOmitGetSoftKeys = 1u << 5;
inline constexpr DWORD kTestPluginOmitSoftKeyCommand = 1u << 6;

// What DrawNode does.
enum TestPluginDrawMode : INT {
    kTestPluginDrawDecline = 0,       // returns 0: the host draws the cell
    kTestPluginDrawFill = 1,          // fills the cell with DrawColor, returns 1
    kTestPluginDrawFillNoCaption = 2  // as Fill, and clears *drawCaption
};

// The host service a soft key calls (SoftKeyAction1 for command 401,
// SoftKeyAction2 for 402), with the instance as the plugin.
enum TestPluginSoftKeyAction : INT {
    kTestPluginActionNone = 0,
    kTestPluginActionRequestBuild = 1,  // RequestBuildNodes
    kTestPluginActionClosePanel = 2,    // ClosePanel
    kTestPluginActionActivate = 3       // Activate(0)
};

// CellWidth and CellHeight at this value leave the host's cell size alone.
inline constexpr INT kTestPluginCellUnchanged = -1;
// BuildMs passes on the platform clock in steps of this many milliseconds;
// Cancelled is tested before each step.
inline constexpr DWORD kTestPluginBuildStepMs = 10;

// The behaviour of one instance. Each field is read from the "Data" value of
// the name given beside it (REG_DWORD, read as a signed 32-bit value, unless
// said otherwise); a missing value keeps the layer below.
struct TestPluginConfig {
    INT Nodes;             // "Nodes": nodes BuildNodes builds (default 5)
    INT CountDelta;        // "CountDelta": *count = Nodes + CountDelta
    BOOL NullBuild;        // "NullBuild": BuildNodes returns null (the count is still written)
    DWORD Omit;            // "Omit": kTestPluginOmit* bits, applied when the instance is created or set
    DWORD BuildMs;         // "BuildMs": time a build takes on the platform clock
    BOOL IgnoreCancel;     // "IgnoreCancel": a build never looks at Cancelled
    BOOL Gate;             // "Gate": a build waits at the gate until kTestPluginOpenGate lets it through
    INT QueryActivate;     // "QueryActivate": QueryActivateNode's answer (default 1)
    BOOL KeepOpen;         // "KeepOpen": ActivateNode sets *keepOpen to 1
    INT DrawMode;          // "DrawMode": a TestPluginDrawMode
    COLORREF DrawColor;    // "DrawColor": fill of the drawing modes (default magenta)
    BOOL CopyBackground;   // "CopyBackground": DrawNode asks the host for the background under the cell first
    INT SoftKeyAction1;    // "SoftKeyAction1": a TestPluginSoftKeyAction for command 401
    INT SoftKeyAction2;    // "SoftKeyAction2": the same for command 402
    INT CellWidth;         // "CellWidth": written to *cellWidth by BuildNodes, or kTestPluginCellUnchanged
    INT CellHeight;        // "CellHeight": the same for *cellHeight
    BOOL ReloadOnBuild;    // "ReloadOnBuild": each build reads the "Data" key again through OpenPluginDataKey
    WCHAR SoftKey1[20];    // "SoftKey1" (REG_SZ): label of soft key 401; empty = hidden
    WCHAR SoftKey2[20];    // "SoftKey2" (REG_SZ): label of soft key 402; empty = hidden
};

// The "Data" value names of the fields above.
inline constexpr const WCHAR* kTestPluginValueNodes = u"Nodes";
inline constexpr const WCHAR* kTestPluginValueCountDelta = u"CountDelta";
inline constexpr const WCHAR* kTestPluginValueNullBuild = u"NullBuild";
inline constexpr const WCHAR* kTestPluginValueOmit = u"Omit";
inline constexpr const WCHAR* kTestPluginValueBuildMs = u"BuildMs";
inline constexpr const WCHAR* kTestPluginValueIgnoreCancel = u"IgnoreCancel";
inline constexpr const WCHAR* kTestPluginValueGate = u"Gate";
inline constexpr const WCHAR* kTestPluginValueQueryActivate = u"QueryActivate";
inline constexpr const WCHAR* kTestPluginValueKeepOpen = u"KeepOpen";
inline constexpr const WCHAR* kTestPluginValueDrawMode = u"DrawMode";
inline constexpr const WCHAR* kTestPluginValueDrawColor = u"DrawColor";
inline constexpr const WCHAR* kTestPluginValueCopyBackground = u"CopyBackground";
inline constexpr const WCHAR* kTestPluginValueSoftKeyAction1 = u"SoftKeyAction1";
inline constexpr const WCHAR* kTestPluginValueSoftKeyAction2 = u"SoftKeyAction2";
inline constexpr const WCHAR* kTestPluginValueCellWidth = u"CellWidth";
inline constexpr const WCHAR* kTestPluginValueCellHeight = u"CellHeight";
inline constexpr const WCHAR* kTestPluginValueReloadOnBuild = u"ReloadOnBuild";
inline constexpr const WCHAR* kTestPluginValueSoftKey1 = u"SoftKey1";
inline constexpr const WCHAR* kTestPluginValueSoftKey2 = u"SoftKey2";
// Written by the options procedure: how many times it was shown (REG_DWORD).
inline constexpr const WCHAR* kTestPluginValueOptionsShown = u"OptionsShown";

// Nodes are titled "Item <index>" with the subtitle "Node <index> of <n>".

// The calls the log records.
enum TestPluginCall : INT {
    kTestPluginCallCreatePluginInstance = 1,
    kTestPluginCallDestroyPluginInstance,
    kTestPluginCallQueryAvailablePlugins,
    kTestPluginCallGetSettingsProc,
    kTestPluginCallSettingsProc,
    kTestPluginCallDrawNode,
    kTestPluginCallActivateNode,
    kTestPluginCallQueryActivateNode,
    kTestPluginCallBuildNodes,
    kTestPluginCallReleaseNodes,
    kTestPluginCallGetSoftKeys,
    kTestPluginCallSoftKeyCommand
};

// One call the module received. Calls are logged when they return; fields a
// call does not use are 0.
struct TestPluginLogEntry {
    TestPluginCall Call;
    DWORD ThreadId;            // GetCurrentThreadId() of the calling thread
    CVantoroPlugin* Instance;  // the instance called (Create: the one made); null for module calls
    INT PluginId;              // the instance's id; GetSettingsProc: the id asked for
    CVantoroNode* Node;        // DrawNode, ActivateNode, QueryActivateNode, SoftKeyCommand: the node given;
                               // BuildNodes: the list returned; ReleaseNodes: the first node given
    INT Count;                 // BuildNodes: *count written; ReleaseNodes: the third argument;
                               // QueryAvailablePlugins: *count on entry
    INT Result;                // DrawNode, QueryActivateNode: the answer; ActivateNode: *keepOpen written;
                               // BuildNodes: 1 when it stopped early for Cancelled; ReleaseNodes: 1 when the
                               // list was the instance's and was freed, 0 when it was unknown;
                               // QueryAvailablePlugins: the answer; GetSettingsProc: 1 when a procedure was given
    BOOL Selected;             // DrawNode: selected; SoftKeyCommand: isFirst
    BYTE DrawCaption;          // DrawNode: *drawCaption on entry
    BYTE Cancelled;            // BuildNodes: Cancelled when it returned
    INT CellWidth;             // Create: the argument; BuildNodes: *cellWidth on entry
    INT CellHeight;            // Create: the argument; BuildNodes: *cellHeight on entry
    INT PanelWidth;            // BuildNodes
    INT PanelHeight;           // BuildNodes
    RECT Cell;                 // DrawNode
    HKEY Key;                  // Create: the data key; SettingsProc: the key given
    HWND Parent;               // SettingsProc
    CVantoro* Host;            // Create: the host; BuildNodes: cancel->Host
};

// What kTestPluginGetState answers.
struct TestPluginState {
    INT LiveInstances;     // created and not yet destroyed
    INT LiveLists;         // node lists built and not yet released (Instance given: its own only)
    INT BuildsInProgress;  // BuildNodes calls that have not returned
    INT BuildsAtGate;      // of those, the ones waiting at the gate
    INT GatePermits;       // builds the gate will still let through
};

enum TestPluginCommandId : INT {
    // Every id's defaults back, the log emptied and switched on, the gate
    // closed with no permits and its event reset. Live instances keep theirs.
    kTestPluginReset = 1,
    // Config in. With Instance: that instance. Without: PluginId's defaults
    // and every live instance of that id.
    kTestPluginSetConfig,
    // Config out, of Instance or else of PluginId's defaults.
    kTestPluginGetConfig,
    // Copies up to Capacity entries from index First of the log into Entries
    // and answers the log's whole length in Count.
    kTestPluginReadLog,
    kTestPluginClearLog,
    // Value nonzero switches the log on, 0 off (benchmarks).
    kTestPluginEnableLog,
    // Lets Value more builds through the gate; permits given before a build
    // arrives are kept for it.
    kTestPluginOpenGate,
    // State out.
    kTestPluginGetState,
    // Event out: an auto-reset event the module sets each time a build
    // arrives at the gate. The module owns it; do not close it.
    kTestPluginGetGateEvent
};

struct TestPluginCommand {
    TestPluginCommandId Id;
    CVantoroPlugin* Instance;
    INT PluginId;
    INT Value;
    TestPluginConfig Config;
    TestPluginLogEntry* Entries;
    INT First;
    INT Capacity;
    INT Count;
    TestPluginState State;
    HANDLE Event;
};

// The control entry point: nonzero when the command was carried out, 0 for an
// unknown command, plugin id or instance.
CE_BEGIN_DECLS
CE_API INT WINAPI TestPluginControl(TestPluginCommand* command);
CE_END_DECLS

typedef decltype(&TestPluginControl) PFN_TestPluginControl;
inline constexpr const WCHAR* kTestPluginControlExport = u"TestPluginControl";
