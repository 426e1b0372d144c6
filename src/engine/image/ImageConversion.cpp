/*
 * Decodes PNG and JPEG bytes to 8-bit RGBA, loads them into textures, and encodes textures as PNG.
 * DecodeImage picks a decoder from the leading bytes, and LoadImage builds on it. Decoded images
 * hold their top row first while textures start at the bottom, so LoadImage and EncodeToPng each
 * flip the rows. Failures are logged and returned as an empty optional or false.
 */
#include "engine/image/ImageConversion.h"

#include <png.h>
#include <stdio.h>  // jpeglib.h needs FILE
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

#include "engine/log/Console.h"

namespace engine {
namespace {

// Both decoders ask this after reading the header and before allocating pixels, so a tiny file
// that claims a huge size costs no memory.
bool SizeInRange(long width, long height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// Returns the empty optional so that callers can log, report and leave in one statement. The
// reason is logged before it is moved out, and error may be null.
std::optional<DecodedImage> Fail(std::string* error, std::string reason) {
    Console::Error("Image: " + reason);
    if (error) *error = std::move(reason);
    return std::nullopt;
}

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes, std::string* error) {
    png_image image;
    // libpng requires the structure to be zeroed, with the version set, before its first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Fail(error, std::string("bad PNG: ") + image.message);
    if (!SizeInRange(image.width, image.height)) {
        // After a successful begin, libpng holds read state that only finishing or freeing
        // releases.
        png_image_free(&image);
        return Fail(error, "PNG too large: " + std::to_string(image.width) + "x" + std::to_string(image.height));
    }
    // libpng converts whatever the file holds, palette, grey or 16-bit, to four bytes a pixel;
    // images without transparency get alpha 255.
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, matching the buffer: 2x3 pixels take 24 bytes.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        std::string reason = std::string("bad PNG: ") + image.message;
        png_image_free(&image);
        return Fail(error, reason);
    }
    return out;
}

// manager must stay the first member: libjpeg hands back a pointer to it, and OnJpegError casts
// that to the whole JpegError.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's own handler ends the process, and this one must not return either. It formats the
// message while info is still valid, then jumps back into DecodeJpegInto.
void OnJpegError(j_common_ptr info) {
    auto* self = reinterpret_cast<JpegError*>(info->err);
    self->manager.format_message(info, self->message);
    std::longjmp(self->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}  // warnings of damaged but readable files are not worth a line

// Everything that lives across the jump is declared before setjmp and is trivially destructible or owned by the
// caller, so the jump skips no destructor.
bool DecodeJpegInto(std::span<const uint8_t> bytes, DecodedImage& out, JpegError& failure) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = OnJpegError;
    failure.manager.emit_message = OnJpegMessage;
    failure.message[0] = '\0';
    // Returns 0 when first called and 1 after a jump from OnJpegError. It has to be set before the
    // first libjpeg call that can fail.
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Reads the caller's bytes in place, so they must outlive the decoding.
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!SizeInRange(info.image_width, info.image_height)) {
        std::snprintf(failure.message, sizeof failure.message, "JPEG too large: %ux%u", info.image_width,
                      info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has libjpeg write the alpha byte too, as opaque, so rows land in the final layout with no
    // second pass.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + static_cast<size_t>(info.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, std::string* error) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size tests come first, so empty or very short input falls through to the last error
    // without a read past its end.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return DecodePng(bytes, error);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        DecodedImage out;
        JpegError failure;
        if (DecodeJpegInto(bytes, out, failure)) return out;
        return Fail(error, std::string("bad JPEG: ") + failure.message);
    }
    return Fail(error, "not a PNG or JPEG image (" + std::to_string(bytes.size()) + " bytes)");
}

bool LoadImage(Texture2D& texture, std::span<const uint8_t> bytes, bool markNonReadable, std::string* error) {
    auto image = DecodeImage(bytes, error);
    // Nothing has touched the texture yet, so bytes that fail to decode leave it as it was.
    if (!image) return false;
    // Textures keep their rows from the bottom; decoded images come top row first.
    std::vector<Color32> pixels(static_cast<size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y) {
        // Texture row y comes from image row height - 1 - y: with a height of 3, row 0 reads image
        // row 2.
        const uint8_t* row = image->rgba.data() + static_cast<size_t>(image->height - 1 - y) * image->width * 4;
        for (int x = 0; x < image->width; ++x, row += 4)
            pixels[static_cast<size_t>(y) * image->width + x] = Color32(row[0], row[1], row[2], row[3]);
    }
    texture.Reinitialize(image->width, image->height);
    texture.SetPixels32(std::move(pixels));
    if (markNonReadable) texture.MakeUnreadable();
    return true;
}

std::optional<std::vector<uint8_t>> EncodeToPng(const Texture2D& texture) {
    const auto& pixels = texture.GetPixels32();
    const int width = texture.width(), height = texture.height();
    // The count is checked as well as the flag because the loops below index width * height
    // pixels.
    if (!texture.isReadable || pixels.size() != static_cast<size_t>(width) * height) {
        Console::Error("Image: texture " + texture.name + " is not readable; not encoded");
        return std::nullopt;
    }
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (int y = 0; y < height; ++y) {
        // The same flip in reverse: with a height of 3, texture row 0 is written to image row 2.
        uint8_t* row = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x, row += 4) {
            const Color32& c = pixels[static_cast<size_t>(y) * width + x];
            row[0] = c.r, row[1] = c.g, row[2] = c.b, row[3] = c.a;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Called with no buffer, this reports the number of bytes the PNG needs.
    if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) {
        Console::Error(std::string("Image: PNG encoding failed: ") + image.message);
        return std::nullopt;
    }
    std::vector<uint8_t> out(size);
    // size goes in as the buffer's capacity and comes back as the bytes written, to which the
    // vector is then cut.
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        Console::Error(std::string("Image: PNG encoding failed: ") + image.message);
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

}  // namespace engine
