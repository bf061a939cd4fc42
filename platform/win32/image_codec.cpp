/*
 * Decodes an image to opaque pixels on white and writes such pixels as a PNG, both through WIC.
 * DecodeOnWhite and EncodePng each start COM for the call, get a factory and hand it to the
 * function that does the work; RedrawOnWhite runs one after the other. Between the two only
 * PixelsOnWhite passes, which holds plain bytes and no COM object. A failed step at any point
 * gives no value.
 */
#include "platform/image_codec.h"
#include "platform/win32/pixels_on_white.h"

#include <windows.h>

#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace tamsel::platform {
namespace {

using Microsoft::WRL::ComPtr;

// COM for this thread while the object lives; a thread that has it already
// (a window's, in another mode) keeps its own.
class ComScope {
public:
    // A thread already in this mode gets S_FALSE, which counts as success and must be matched by
    // CoUninitialize. A thread in another mode gets a failure, which must not be matched.
    ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    // A copy would call CoUninitialize a second time for one start.
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (initialised_) CoUninitialize();
    }

private:
    bool initialised_;
};

// The first frame's pixels as premultiplied BGRA, then each laid on white:
// what is left of a pixel's 255 once its own colour is in is white.
std::optional<PixelsOnWhite> RgbOnWhite(IWICImagingFactory& factory, std::string_view image) {
    ComPtr<IWICStream> input;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    // Each step uses what the one before it made, and the first failure ends the chain. The stream
    // reads the image's bytes in place, so they must stay valid until CopyPixels is done.
    if (FAILED(factory.CreateStream(&input)) ||
        FAILED(input->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(image.data())),
                                           static_cast<DWORD>(image.size()))) ||
        FAILED(factory.CreateDecoderFromStream(input.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory.CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) {
        return std::nullopt;
    }
    const std::uint64_t pixels = std::uint64_t{width} * height;
    // CopyPixels takes the buffer size as a UINT, so at 4 bytes a pixel the limit is 1,073,741,823
    // pixels. As the height is at least 1, this also keeps width * 4 from overflowing.
    if (pixels > std::numeric_limits<UINT>::max() / 4) return std::nullopt;
    std::vector<BYTE> bgra(static_cast<std::size_t>(pixels) * 4);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgra.size()), bgra.data()))) {
        return std::nullopt;
    }
    PixelsOnWhite picture{width, height, std::vector<BYTE>(static_cast<std::size_t>(pixels) * 3)};
    for (std::size_t i = 0; i < pixels; ++i) {
        // A red pixel with alpha 128 is stored premultiplied as blue 0, green 0, red 128. The
        // missing 127 is added to each, giving 127, 127, 255. A premultiplied colour is at most
        // its alpha, so the sum stays within 255.
        const BYTE missing = static_cast<BYTE>(255 - bgra[i * 4 + 3]);
        for (std::size_t c = 0; c < 3; ++c) picture.bgr[i * 3 + c] = static_cast<BYTE>(bgra[i * 4 + c] + missing);
    }
    return picture;
}

std::optional<std::string> EncodeWithFactory(IWICImagingFactory& factory, const PixelsOnWhite& picture) {
    const std::vector<BYTE>& bgr = picture.bgr;
    const UINT width = picture.width, height = picture.height;
    ComPtr<IStream> output;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    // SetPixelFormat may replace this with a format the encoder prefers, so it is compared again
    // afterwards; the rows would not fit another layout.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // WIC wants this order: size and format before the pixels, and the frame committed before the
    // encoder. The row length is width * 3 because the rows have no padding.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &output)) ||
        FAILED(factory.CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(output.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, &options)) || FAILED(frame->Initialize(options.Get())) ||
        FAILED(frame->SetSize(width, height)) || FAILED(frame->SetPixelFormat(&format)) ||
        format != GUID_WICPixelFormat24bppBGR ||
        FAILED(frame->WritePixels(height, width * 3, static_cast<UINT>(bgr.size()), const_cast<BYTE*>(bgr.data()))) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
        return std::nullopt;
    }
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromStream(output.Get(), &memory))) return std::nullopt;
    // The memory block may be larger than what was written, so the PNG's length is taken from the
    // stream.
    STATSTG status{};
    if (FAILED(output->Stat(&status, STATFLAG_NONAME))) return std::nullopt;
    const void* bytes = GlobalLock(memory);
    if (bytes == nullptr) return std::nullopt;
    // Copied while the stream lives: it was created to free the block on its release.
    std::string png(static_cast<const char*>(bytes), static_cast<std::size_t>(status.cbSize.QuadPart));
    GlobalUnlock(memory);
    return png;
}

// WIC's factory, null when it cannot be had; COM must be started.
ComPtr<IWICImagingFactory> Factory() {
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)))) {
        return nullptr;
    }
    return factory;
}

}  // namespace

std::optional<PixelsOnWhite> DecodeOnWhite(std::string_view image) {
    // The stream takes its size as a DWORD, and the cast in RgbOnWhite would cut a larger one
    // short.
    if (image.size() > std::numeric_limits<DWORD>::max()) return std::nullopt;
    // Declared before the factory, so that it is destroyed after it: COM objects must be released
    // before CoUninitialize.
    const ComScope com;
    const ComPtr<IWICImagingFactory> factory = Factory();
    if (!factory) return std::nullopt;
    return RgbOnWhite(*factory.Get(), image);
}

std::optional<std::string> EncodePng(const PixelsOnWhite& picture) {
    const ComScope com;
    const ComPtr<IWICImagingFactory> factory = Factory();
    if (!factory) return std::nullopt;
    return EncodeWithFactory(*factory.Get(), picture);
}

std::optional<std::string> RedrawOnWhite(std::string_view image) {
    const std::optional<PixelsOnWhite> picture = DecodeOnWhite(image);
    if (!picture) return std::nullopt;
    return EncodePng(*picture);
}

}  // namespace tamsel::platform
