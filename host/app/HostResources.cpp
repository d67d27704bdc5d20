// The host program's resources, found through its module handle: the
// content window's soft-key bar and the default item icon.
#include "ItemDrawing.h"
#include "SoftKeys.h"
#include "embedded/vantoro_default_icon_32.h"
#include "embedded/vantoro_default_icon_48.h"
#include "embedded/vantoro_default_icon_64.h"

#include <ce/commctrl.h>
#include <ce/resources.h>

namespace {

// The bar's data block names menu 400 and gives each button no image
// (I_IMAGENONE); this table form has no place for either, and neither is
// used: the bar has no menu and its buttons show only their labels.
constexpr CeMenuBarButton kSoftKeyButtons[] = {
    {vantoro::kFirstSoftKeyCommand, vantoro::kFirstSoftKeyString, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 0},
    {vantoro::kSecondSoftKeyCommand, vantoro::kSecondSoftKeyString, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 0},
};
constexpr CeMenuBar kSoftKeyBar = {2, kSoftKeyButtons};

const CeResourceEntry kHostResources[] = {
    {RT_SHMENUBAR, MAKEINTRESOURCEW(vantoro::kSoftKeyBarResource), &kSoftKeyBar, sizeof(kSoftKeyBar)},
    {RT_ICON, MAKEINTRESOURCEW(vantoro::kDefaultIconId), vantoro_default_icon_32, sizeof vantoro_default_icon_32},
    {RT_ICON, MAKEINTRESOURCEW(vantoro::kDefaultIconId), vantoro_default_icon_48, sizeof vantoro_default_icon_48},
    {RT_ICON, MAKEINTRESOURCEW(vantoro::kDefaultIconId), vantoro_default_icon_64, sizeof vantoro_default_icon_64},
};

}  // namespace

CE_MODULE_RESOURCES(kHostResources);
