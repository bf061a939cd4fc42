// Tamsel's start-up on Linux: one application object that runs the dialog
// once and ends the program when the dialog ends.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/command_target.h"
#include "ui/qt/french.h"
#include "ui/qt/tamsel_dlg.h"

class CTamselApp : public CAppCommands {
public:
    bool InitInstance();

private:
    CTamselDlg* m_pMainWnd = nullptr;  // valid only while the dialog exists
};

bool CTamselApp::InitInstance() {
    // Names where settings would live; the program keeps none.
    QCoreApplication::setOrganizationName(QStringLiteral("Applications locales générées par AppWizard"));
    CTamselDlg dialog(nullptr, this);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return false;
}

namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

}  // namespace

int main(int, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "Tamsel a besoin d’un affichage graphique : lancez-le depuis une session de bureau, "
                     "ou sous Xvfb avec « xvfb-run %s ».\n",
                     argv[0]);
        return 1;
    }
    // The command line changes nothing: not even Qt's own options reach Qt.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    UseFrenchForQtTexts(application);
    CTamselApp app;
    app.InitInstance();
    return 0;
}
