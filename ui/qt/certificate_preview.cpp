/*
 * Turns the first page of a PDF into an image on white, and shows such an image in a dialog. The
 * dialog is built only after the drawing has succeeded, so a null image leaves nothing to clean
 * up.
 */
#include "ui/qt/certificate_preview.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

QImage FirstPageOnPaper(const QString& file, QSize room, qreal pixelRatio) {
    // Closed by hand: QtPdf 6.4 leaks what it loaded when only destroyed.
    QPdfDocument document;
    if (document.load(file) != QPdfDocument::Error::None || document.pageCount() == 0) {
        document.close();
        return {};
    }
    // The page's shape is kept: 842 x 595 points in a room of 1600 x 1600 gives 1600 x 1131.
    const QSize shown = document.pagePointSize(0).scaled(QSizeF(room), Qt::KeepAspectRatio).toSize();
    QImage image(shown * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, document.render(0, image.size()));
    // Set after the drawing, which thus works in device pixels. At a ratio of 2, an image of 1600
    // x 1200 pixels is shown as 800 x 600.
    image.setDevicePixelRatio(pixelRatio);
    document.close();
    return image;
}

QDialog* OpenCertificatePreview(QWidget* parent, const QString& file, const QString& title) {
    const QImage image =
        FirstPageOnPaper(file, parent->screen()->availableGeometry().size() * 0.8, parent->devicePixelRatioF());
    if (image.isNull()) return nullptr;

    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("previewDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto* picture = new QLabel(dialog);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(QPixmap::fromImage(image));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Fermer"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(picture);
    layout->addWidget(buttons);
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
    dialog->open();
    return dialog;
}
