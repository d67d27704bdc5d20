// The registry's item list as the host's ordered list of plugin instances,
// and back.
#pragma once

#include "LayoutMetrics.h"

#include <VantoroPlugin.h>

#include <vector>

namespace vantoro {

// Loads the module of every item in numeric order and appends each instance
// it gives to plugins, and the item's number to itemNumbers at the same
// position; an item that fails to load leaves no gap, so positions and item
// numbers can differ. services is what the instances are created with; the
// cell size they are told is the layout's.
void LoadPluginItems(::CVantoro& services, const LayoutMetrics& metrics, std::vector<CVantoroPlugin*>& plugins,
                     std::vector<INT>& itemNumbers);

// Destroys every instance in tab order through its module and frees its
// record; both lists end empty.
void DestroyPluginInstances(std::vector<CVantoroPlugin*>& plugins, std::vector<INT>& itemNumbers);

}  // namespace vantoro
