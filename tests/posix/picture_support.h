#pragma once

// Pages as pictures: poppler's rendering of a PDF, read back pixel by pixel.

#include <filesystem>
#include <string>
#include <vector>

namespace tamsel::test {

double LuminanceOf(double red, double green, double blue);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* Pixel(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
    }
    double Luminance(int x, int y) const {
        const unsigned char* pixel = Pixel(x, y);
        return LuminanceOf(pixel[0], pixel[1], pixel[2]);
    }
};

// A binary PPM with 255 levels, as pdftoppm and the drawing scripts write it.
Picture ReadPicture(const std::filesystem::path& file);

// Runs a shell command; its output goes to `log`. True when it ended with 0.
bool RunCommand(const std::string& command, const std::filesystem::path& log);

// The first page of `pdf` drawn by poppler at `pixelsPerPoint`, into the
// PPM file `picture`; false when pdftoppm failed (its text is in `log`).
bool RenderPage(const std::filesystem::path& pdf, const std::filesystem::path& picture, int pixelsPerPoint,
                const std::filesystem::path& log);

}  // namespace tamsel::test
