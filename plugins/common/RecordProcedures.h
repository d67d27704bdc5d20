// The procedures of a sample plugin's record that only hand the call to the
// plugin's object. Every sample plugin class builds and releases its node
// lists and answers its soft keys in members of the same names; a record
// made here carries those procedures, and the class adds its own.
#pragma once

#include "PluginRecord.h"

#include <VantoroPlugin.h>

template <typename Plugin>
struct RecordProcedures {
    static Plugin* Self(CVantoroPlugin* record) { return PluginOf<Plugin>(record); }

    static CVantoroNode* WINAPI BuildNodes(CVantoroPlugin* record, BuildNodeCancel* cancel, INT* count, INT*, INT*,
                                           INT, INT)
    {
        return Self(record)->Build(cancel, count);
    }
    static void WINAPI ReleaseNodes(CVantoroPlugin* record, CVantoroNode* first, INT)
    {
        Self(record)->Release(first);
    }
    static void WINAPI GetSoftKeys(CVantoroPlugin* record, SoftKey* first, SoftKey* second)
    {
        Self(record)->GetSoftKeys(first, second);
    }
    static void WINAPI SoftKeyCommand(CVantoroPlugin* record, CVantoroNode*, INT isFirst)
    {
        Self(record)->SoftKeyCommand(record, isFirst);
    }

    static CVantoroPlugin* NewRecord(Plugin* plugin)
    {
        CVantoroPlugin* record = NewPluginRecord(plugin);
        record->BuildNodes = BuildNodes;
        record->ReleaseNodes = ReleaseNodes;
        record->GetSoftKeys = GetSoftKeys;
        record->SoftKeyCommand = SoftKeyCommand;
        return record;
    }
};
