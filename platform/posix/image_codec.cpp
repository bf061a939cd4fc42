/*
 * Decodes an image that Qt can read, paints it over white so that transparent parts become white,
 * and returns it as PNG, or nothing when either step fails.
 */
#include "platform/image_codec.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <limits>

namespace tamsel::platform {

std::optional<std::string> RedrawOnWhite(std::string_view image) {
    QImage picture;
    if (image.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !picture.loadFromData(reinterpret_cast<const uchar*>(image.data()), static_cast<int>(image.size()))) {
        return std::nullopt;
    }
    // Opaque 32-bit pixels: Qt writes them as a PNG of 8-bit RGB.
    QImage onWhite(picture.size(), QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill must precede the drawing.
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, picture);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !onWhite.save(&buffer, "PNG")) return std::nullopt;
    return png.toStdString();
}

}  // namespace tamsel::platform
