#include "ui/qt/certificate_preview.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The first page, as large as fits in `room`, drawn on white paper: what the
// form leaves blank is transparent.
QImage PageOnPaper(QPdfDocument& document, QSize room, qreal pixelRatio) {
    const QSize shown = document.pagePointSize(0).scaled(QSizeF(room), Qt::KeepAspectRatio).toSize();
    QImage image(shown * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, document.render(0, image.size()));
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

}  // namespace

QDialog* OpenCertificatePreview(QWidget* parent, const QString& file, const QString& title) {
    // Closed by hand: QtPdf 6.4 leaks what it loaded when only destroyed.
    QPdfDocument document;
    const bool drawable = document.load(file) == QPdfDocument::Error::None && document.pageCount() > 0;
    const QImage image = drawable ? PageOnPaper(document, parent->screen()->availableGeometry().size() * 0.8,
                                                parent->devicePixelRatioF())
                                  : QImage();
    document.close();
    if (!drawable) return nullptr;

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
    dialog->open();
    return dialog;
}
