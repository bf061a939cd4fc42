// Tamsel's start-up on Windows: one static application object that runs the
// dialog once and ends the program when the dialog ends.

#include <windows.h>
#include <commctrl.h>

#include "ui/win32/tamsel_dlg.h"

class CTamselApp : public CAppCommands {
public:
    BOOL InitInstance();
    int ExitInstance() { return 0; }  // no message loop ran, so nothing to report
};

BOOL CTamselApp::InitInstance() {
    INITCOMMONCONTROLSEX controls;
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);

    // Tamsel keeps no settings: it names no registry key and writes nothing there.
    CTamselDlg dialog(this);
    dialog.DoModal();
    return FALSE;
}

namespace {

CTamselApp theApp;

}  // namespace

// The command line is ignored.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    theApp.InitInstance();  // always FALSE: no message loop follows the dialog
    return theApp.ExitInstance();
}
