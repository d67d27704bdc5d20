// The resources of the test program: a dialog, a menu bar, strings and an
// icon in three sizes, declared as a module declares them. The table is
// constant, so it can also be read from the program's file.
#include "embedded/test_icon_16.h"
#include "embedded/test_icon_32.h"
#include "embedded/test_icon_48.h"

#include <ce/resources.h>

namespace {

const CeDialogItem kItems[] = {
    {u"STATIC", u"Name:", 1000, 0, 0, 4, 4, 40, 10},
    {u"EDIT", u"", 1001, 0, 0, 48, 4, 80, 12},
};
const CeDialogTemplate kDialog = {0, 0, 0, 0, 140, 40, u"Add Plugin", nullptr, 8, 2, kItems};

const CeMenuBarButton kButtons[] = {{401, 500, 4, 0, 0}, {402, 501, 4, 0, 0}};
const CeMenuBar kMenuBar = {2, kButtons};

const char16_t kDone[] = u"Done";
const char16_t kCancel[] = u"Cancel";

const CeResourceEntry kEntries[] = {
    {RT_DIALOG, MAKEINTRESOURCEW(101), &kDialog, sizeof kDialog},
    {RT_SHMENUBAR, MAKEINTRESOURCEW(399), &kMenuBar, sizeof kMenuBar},
    {RT_STRING, MAKEINTRESOURCEW(500), kDone, sizeof kDone - sizeof(char16_t)},
    {RT_STRING, MAKEINTRESOURCEW(501), kCancel, sizeof kCancel - sizeof(char16_t)},
    {RT_ICON, MAKEINTRESOURCEW(102), test_icon_16, sizeof test_icon_16},
    {RT_ICON, MAKEINTRESOURCEW(102), test_icon_32, sizeof test_icon_32},
    {RT_ICON, MAKEINTRESOURCEW(102), test_icon_48, sizeof test_icon_48},
    {RT_DIALOG, u"NAMED", &kDialog, sizeof kDialog},
};

}  // namespace

CE_MODULE_RESOURCES(kEntries);
