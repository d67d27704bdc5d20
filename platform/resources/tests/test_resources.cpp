// The resources of the test program: a dialog, a menu bar, strings and an
// icon in three sizes, declared as a module declares them.
#include <ce/resources.h>

extern const unsigned char test_icon_16[], test_icon_32[], test_icon_48[];
extern const unsigned int test_icon_16_size, test_icon_32_size, test_icon_48_size;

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
    {RT_ICON, MAKEINTRESOURCEW(102), test_icon_16, test_icon_16_size},
    {RT_ICON, MAKEINTRESOURCEW(102), test_icon_32, test_icon_32_size},
    {RT_ICON, MAKEINTRESOURCEW(102), test_icon_48, test_icon_48_size},
    {RT_DIALOG, u"NAMED", &kDialog, sizeof kDialog},
};

}  // namespace

CE_MODULE_RESOURCES(kEntries);
