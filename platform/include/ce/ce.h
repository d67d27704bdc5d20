// The whole platform API that device programs and plugin modules build on.
#pragma once

#include <ce/types.h>
#include <ce/errors.h>
#include <ce/crt.h>
#include <ce/kernel.h>
#include <ce/registry.h>
#include <ce/user.h>
#include <ce/dialogs.h>
#include <ce/controls.h>
#include <ce/shell.h>
#include <ce/commctrl.h>
#include <ce/prsht.h>
#include <ce/toolhelp.h>
#include <ce/cpl.h>
#include <ce/ole.h>
#include <ce/gdi.h>
