#pragma once

class QApplication;

// Tamsel is French whatever the user's locale: Qt's own texts too (the
// fields' context menu, the standard buttons) come from Qt's French
// translations, and numbers and dates follow the French locale.
void UseFrenchForQtTexts(QApplication& application);
