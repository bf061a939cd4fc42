// The list window's start-up on Linux: French, Tamsel's icon, and the list
// file named on the command line opened at once.
//     TamselListe [LIST_FILE]

#include <QApplication>
#include <QTimer>

#include "ui/qt/display_needed.h"
#include "ui/qt/french.h"
#include "ui/qt/list_window.h"
#include "ui/qt/tamsel_dlg.h"

int main(int argc, char** argv) {
    if (!HasDisplayOrSays(argv[0])) return 1;
    // Qt's own options do not reach Qt: the only argument is the list.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    UseFrenchForQtTexts(application);
    QApplication::setWindowIcon(ApplicationIcon());
    ListWindow window;
    window.show();
    if (argc > 1) {
        // Once shown, so that a message about the file has its window.
        const QString list = QString::fromLocal8Bit(argv[1]);
        QTimer::singleShot(0, &window, [&window, list] { window.OpenList(list); });
    } else {
        QTimer::singleShot(0, &window, [&window] { window.session().ReopenLastList(); });
    }
    return QApplication::exec();
}
