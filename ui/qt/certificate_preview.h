#pragma once

#include <QString>

class QDialog;
class QWidget;

// Opens, window-modal over `parent`, a dialog titled `title` with the first
// page of the PDF `file` drawn as large as most of the screen allows, and a
// "Fermer" button. The dialog deletes itself once closed. No dialog when
// QtPdf cannot draw the file.
QDialog* OpenCertificatePreview(QWidget* parent, const QString& file, const QString& title);
