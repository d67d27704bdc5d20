// The procedures of a test plugin instance record.
#pragma once

#include <VantoroPlugin.h>

// Fills the record's procedures, leaving null those named by omit
// (kTestPluginOmit* bits).
void SetProcedures(CVantoroPlugin& record, DWORD omit);
