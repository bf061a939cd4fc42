#include "platform/image_codec.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <limits>

namespace tamsel::platform {
namespace {

// Qt refuses to decode pictures of more than 128 MiB by default: a scan of
// an A4 page at 600 dpi with transparency. The limit is raised to the
// largest picture the design accepts, at 8 bytes a pixel (16-bit RGBA), once.
void AllowTheLargestPicture() {
    static const bool raised = [] {
        constexpr std::uint64_t kMebibytes = (kMostRedrawnPixels * 8 >> 20) + 1;
        QImageReader::setAllocationLimit(static_cast<int>(kMebibytes));
        return true;
    }();
    static_cast<void>(raised);
}

}  // namespace

std::optional<std::string> RedrawOnWhite(std::string_view image) {
    AllowTheLargestPicture();
    QImage picture;
    if (image.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !picture.loadFromData(reinterpret_cast<const uchar*>(image.data()), static_cast<int>(image.size()))) {
        return std::nullopt;
    }
    // Opaque 32-bit pixels: Qt writes them as a PNG of 8-bit RGB.
    QImage onWhite(picture.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, picture);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !onWhite.save(&buffer, "PNG")) return std::nullopt;
    return png.toStdString();
}

}  // namespace tamsel::platform
