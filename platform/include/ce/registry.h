// The registry.
#pragma once

#include <ce/types.h>
