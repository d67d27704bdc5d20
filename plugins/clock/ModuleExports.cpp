// clock.dll: two plugins, the calendar (id 0) and the clock (id 1), and the
// contract's four exports.
#include "CalendarPlugin.h"
#include "ClockPlugin.h"
#include "ClockSettings.h"
#include "RecordProcedures.h"

#include <ce/ce.h>

namespace {

constexpr INT kCalendarPluginId = 0;
constexpr INT kClockPluginId = 1;

constexpr OfferedPlugin kOffered[] = {{kCalendarPluginId, u"Calendar"}, {kClockPluginId, u"Clock"}};

HINSTANCE g_module = nullptr;

PageNode& Node(CVantoroNode* node)
{
    return *static_cast<PageNode*>(node);
}

// The procedures of both plugin classes: the shared ones and their drawing.
template <typename Plugin>
struct Procedures {
    static INT WINAPI DrawNode(CVantoroPlugin* record, CVantoroNode* node, HDC dc, HDC, RECT* cell, BOOL selected,
                               BYTE*)
    {
        return PluginOf<Plugin>(record)->Draw(Node(node), dc, *cell, selected != FALSE, record->Color);
    }

    static CVantoroPlugin* NewRecord(Plugin* plugin)
    {
        CVantoroPlugin* record = RecordProcedures<Plugin>::NewRecord(plugin);
        record->DrawNode = DrawNode;
        return record;
    }
};

// A month node turns the page at once and keeps the panel; a day closes it.
INT WINAPI QueryCalendarNode(CVantoroPlugin*, CVantoroNode* node)
{
    return CalendarPlugin::TurnsMonth(Node(node)) ? 0 : 1;
}

void WINAPI ActivateCalendarNode(CVantoroPlugin* record, CVantoroNode* node, BYTE* keepOpen)
{
    PluginOf<CalendarPlugin>(record)->Activate(Node(node), keepOpen);
}

// A clock reads the time again in place.
INT WINAPI QueryClockNode(CVantoroPlugin*, CVantoroNode*)
{
    return 0;
}

void WINAPI ActivateClockNode(CVantoroPlugin*, CVantoroNode*, BYTE* keepOpen)
{
    *keepOpen = 1;
}

// The module keeps which class each of its records belongs to, so that
// DestroyPluginInstance deletes the right object.
bool IsCalendar(const CVantoroPlugin* record)
{
    return record->ActivateNode == ActivateCalendarNode;
}

}  // namespace

CVantoroPlugin* CalendarPlugin::NewRecord()
{
    CVantoroPlugin* record = Procedures<CalendarPlugin>::NewRecord(this);
    record->QueryActivateNode = QueryCalendarNode;
    record->ActivateNode = ActivateCalendarNode;
    return record;
}

CVantoroPlugin* ClockPlugin::NewRecord()
{
    CVantoroPlugin* record = Procedures<ClockPlugin>::NewRecord(this);
    record->QueryActivateNode = QueryClockNode;
    record->ActivateNode = ActivateClockNode;
    return record;
}

HINSTANCE ClockModule()
{
    return g_module;
}

CE_API BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}

// An id the module does not offer gets the calendar, the module's first plugin.
INT WINAPI CreatePluginInstance(CVantoro* host, INT pluginId, CVantoroPlugin** instance, HKEY dataKey, INT, INT)
{
    if (pluginId == kClockPluginId)
        *instance = (new ClockPlugin(host, dataKey))->NewRecord();
    else
        *instance = (new CalendarPlugin(host, dataKey))->NewRecord();
    return 1;
}

void WINAPI DestroyPluginInstance(CVantoroPlugin* instance)
{
    if (IsCalendar(instance))
        DeletePluginOf<CalendarPlugin>(instance);
    else
        DeletePluginOf<ClockPlugin>(instance);
}

INT WINAPI QueryAvailablePlugins(AvailablePluginInfo* entries, INT* count)
{
    return OfferPlugins(kOffered, entries, count);
}

SettingsProc WINAPI GetSettingsProc(INT pluginId)
{
    return pluginId == kCalendarPluginId || pluginId == kClockPluginId ? ShowClockOptions : nullptr;
}
