// The placement window's picture figures under Wine, printed:
//     tamsel_design_picture_bench [rounds]
// - reading a scan of an A4 page at 300 dpi (a PNG of 3508 x 2480 pixels)
//   as the window draws it: decoded by WIC, shrunk to at most 2,000 pixels
//   a side, turned upright (median);
// - shrinking that to the page of a window of 1,100 pixels across, which
//   happens each time the window changes size (median);
// - drawing the page and its boxes once, double-buffered, as a drag does
//   at each move of the mouse (median).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/win32/timing.h"
#include "design/placement.h"
#include "design/placement_editor.h"
#include "platform/win32/pixels_on_white.h"
#include "ui/win32/design_page.h"
#include "ui/win32/design_picture.h"

namespace {

// Paper with a frame and lines of grey, so that the codec has something to compress.
tamsel::platform::PixelsOnWhite Scan(unsigned width, unsigned height) {
    tamsel::platform::PixelsOnWhite scan{width, height, std::vector<unsigned char>(std::size_t{width} * height * 3)};
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const unsigned edge = std::min({x, y, width - 1 - x, height - 1 - y});
            const unsigned char shade = edge > 60 && edge < 90 ? 40 : (y % 97 < 3 && edge > 200 ? 120 : 245);
            std::fill_n(scan.bgr.begin() + static_cast<std::ptrdiff_t>((std::size_t{y} * width + x) * 3), 3, shade);
        }
    }
    return scan;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::optional<std::string> png = tamsel::platform::EncodePng(Scan(3508, 2480));
    if (!png) {
        std::fprintf(stderr, "WIC cannot write the scan\n");
        return 1;
    }
    std::vector<double> reads, shrinks, paints;
    std::optional<tamsel::platform::PixelsOnWhite> shown;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        shown = ReadUprightPicture(*png);
        reads.push_back(Milliseconds(Clock::now() - start));
        if (!shown) {
            std::fprintf(stderr, "the scan cannot be read\n");
            return 1;
        }
        const auto shrinkStart = Clock::now();
        const std::vector<std::uint32_t> page = ScaledPixels(*shown, 1100, 778);
        shrinks.push_back(Milliseconds(Clock::now() - shrinkStart));
    }

    DesignPage::RegisterClass();
    const HWND control = CreateWindowExW(0, kDesignPageClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 1124, 802, nullptr,
                                         nullptr, GetModuleHandleW(nullptr), nullptr);
    const tamsel::design::PageSize a4{297, 210};
    tamsel::design::PlacementEditor editor(a4, tamsel::design::DefaultPlacement(a4));
    DesignPage view(control, editor, nullptr);
    view.SetPicture(shown, L"");
    for (int round = 0; round < rounds * 4; ++round) {
        InvalidateRect(control, nullptr, FALSE);
        const auto start = Clock::now();
        UpdateWindow(control);
        // The first paint also shrinks the picture to the page.
        if (round > 0) paints.push_back(Milliseconds(Clock::now() - start));
    }
    DestroyWindow(control);
    std::printf("scan of 3508 x 2480 read, shrunk to %u x %u, upright: %.1f ms (median of %d)\n", shown->width,
                shown->height, Median(reads), rounds);
    std::printf("shrunk to a page of 1100 x 778 pixels: %.1f ms\n", Median(shrinks));
    std::printf("page and boxes drawn once: %.2f ms\n", Median(paints));
    return 0;
}
