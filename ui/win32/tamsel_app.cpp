// Tamsel's start-up on Windows: one static application object that runs the
// dialog once and ends the program when the dialog ends.

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ui/win32/tamsel_dlg.h"

class CTamselApp : public CAppCommands {
public:
    BOOL InitInstance();
    int ExitInstance() { return 0; }  // no message loop ran, so nothing to report

private:
    CTamselDlg* m_pMainWnd = nullptr;  // valid only while the dialog exists
    std::wstring m_registryKey;
};

BOOL CTamselApp::InitInstance() {
    INITCOMMONCONTROLSEX controls;
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);

    // Names the registry key under which settings would live; Tamsel keeps
    // none and writes nothing there.
    m_registryKey = L"Applications locales générées par AppWizard";

    CTamselDlg dialog(this);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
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
