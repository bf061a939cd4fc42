#pragma once

#include <QImage>
#include <QString>

class QDialog;
class QWidget;

// Opens, window-modal over `parent`, a dialog titled `title` with the first
// page of the PDF `file` drawn as large as most of the screen allows, and a
// "Fermer" button. The dialog deletes itself once closed. No dialog when
// QtPdf cannot draw the file.
QDialog* OpenCertificatePreview(QWidget* parent, const QString& file, const QString& title);

// The first page of the PDF `file`, as large as fits in `room`, drawn on
// white paper (what a form leaves blank is transparent); a null image when
// QtPdf cannot draw it. Any thread may call it.
QImage FirstPageOnPaper(const QString& file, QSize room, qreal pixelRatio);
