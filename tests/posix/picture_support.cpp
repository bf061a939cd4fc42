/*
 * Draws a PDF page with pdftoppm and loads binary PPM pictures into memory. RenderPage builds the
 * command and hands it to RunCommand, which reports success as a bool, whereas ReadPicture throws
 * when the file is not of the expected form or ends early.
 */
#include "tests/posix/picture_support.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "tests/posix/pdftk_support.h"

namespace tamsel::test {

namespace fs = std::filesystem;

// The weights add up to 1000, so the result keeps the range of the channels: white, 255 in all
// three, gives 255.
double LuminanceOf(double red, double green, double blue) { return (299 * red + 587 * green + 114 * blue) / 1000; }

Picture ReadPicture(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int levels = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> levels;
    in.get();  // the one white space before the pixels
    if (!in || magic != "P6" || levels != 255 || picture.width <= 0 || picture.height <= 0) {
        throw std::runtime_error(file.string() + " is not a binary PPM picture");
    }
    // Three bytes a pixel; widening before the multiplication keeps a large picture from
    // overflowing int.
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    if (!in) throw std::runtime_error(file.string() + " is cut short");
    return picture;
}

bool RunCommand(const std::string& command, const fs::path& log) {
    const int status = std::system((command + " >" + ShellQuoted(log.string()) + " 2>&1").c_str());
    // A command ended by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RenderPage(const fs::path& pdf, const fs::path& picture, int pixelsPerPoint, const fs::path& log) {
    // pdftoppm adds ".ppm" to the name it is given.
    fs::path base = picture;
    // Without this, page.ppm would be written as page.ppm.ppm.
    base.replace_extension();
    // A point is 1/72 inch, so 2 pixels per point means 144 dots per inch.
    return RunCommand("pdftoppm -r " + std::to_string(72 * pixelsPerPoint) + " -singlefile " +
                          ShellQuoted(pdf.string()) + " " + ShellQuoted(base.string()),
                      log);
}

}  // namespace tamsel::test
