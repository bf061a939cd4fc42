// Tamsel's start-up on Linux: one application object that runs the dialog
// once and ends the program when the dialog ends.

#include <QApplication>

#include "ui/command_target.h"
#include "ui/qt/display_needed.h"
#include "ui/qt/french.h"
#include "ui/qt/tamsel_dlg.h"

class CTamselApp : public CAppCommands {
public:
    bool InitInstance();
};

bool CTamselApp::InitInstance() {
    // Tamsel keeps no settings: nothing names where they would go.
    CTamselDlg dialog(this);
    dialog.DoModal();
    return false;
}

int main(int, char** argv) {
    if (!HasDisplayOrSays(argv[0])) return 1;
    // The command line changes nothing: not even Qt's own options reach Qt.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    UseFrenchForQtTexts(application);
    CTamselApp app;
    app.InitInstance();
    return 0;
}
