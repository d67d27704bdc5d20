// A plugin module that does not give the host a plugin: without
// CreatePluginInstance, or (BARE_MODULE_CREATES_NULL) with one that leaves
// the instance null.
#include <VantoroPlugin.h>

#ifdef BARE_MODULE_CREATES_NULL
CE_API INT WINAPI CreatePluginInstance(CVantoro*, INT, CVantoroPlugin** instance, HKEY, INT, INT)
{
    *instance = nullptr;
    return 0;
}
#endif

CE_API void WINAPI DestroyPluginInstance(CVantoroPlugin*) {}
