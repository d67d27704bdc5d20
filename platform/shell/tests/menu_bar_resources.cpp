// The resources of the shell's test program: two menu bars, one labelled by
// the program's strings and one whose strings the program lacks.
#include "menu_bar_resources.h"

#include <ce/commctrl.h>
#include <ce/resources.h>

namespace {

const CeMenuBarButton kLabelled[] = {
    {401, 500, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 0},
    {402, 501, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 0},
};
const CeMenuBarButton kUnlabelled[] = {
    {401, 600, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 0},
    {402, 601, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 0},
};
const CeMenuBar kLabelledBar = {2, kLabelled};
const CeMenuBar kUnlabelledBar = {2, kUnlabelled};

const char16_t kSave[] = u"Save";
const char16_t kCancel[] = u"Cancel";

const CeResourceEntry kEntries[] = {
    {RT_SHMENUBAR, MAKEINTRESOURCEW(kLabelledMenuBar), &kLabelledBar, sizeof kLabelledBar},
    {RT_SHMENUBAR, MAKEINTRESOURCEW(kUnlabelledMenuBar), &kUnlabelledBar, sizeof kUnlabelledBar},
    {RT_STRING, MAKEINTRESOURCEW(500), kSave, sizeof kSave - sizeof(char16_t)},
    {RT_STRING, MAKEINTRESOURCEW(501), kCancel, sizeof kCancel - sizeof(char16_t)},
};

}  // namespace

CE_MODULE_RESOURCES(kEntries);
