// TamselListe's start-up on Windows: the common controls and COM for the
// choosers, then the list window, on the list file the command line names.

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "platform/console.h"
#include "ui/win32/list_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    INITCOMMONCONTROLSEX controls;
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    // A list dropped on the program's icon, or chosen with "Ouvrir avec".
    const std::vector<std::string> arguments = tamsel::platform::ProgramArguments(0, nullptr);
    CListWindow window(tamsel::SystemSessionServices());
    const int status = window.Run(arguments.empty() ? std::string() : arguments.front(), show);
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}
