// VantoroConfig.exe: the settings applet as a program of its own.
#include "Applet.h"

int main()
{
    return AppletMain();
}
