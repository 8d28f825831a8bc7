#include "engine/image/PngDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace engine {

namespace {

struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at)
        png_error(png, "cut short");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

void ignoreWarning(png_structp, png_const_charp) {}

// A damaged picture is refused without libpng's own message: the caller says it in one line.
void jumpBack(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// The decode proper. libpng reports errors by jumping back to the setjmp in decode(), so
// nothing here may own memory: the row pointers are the caller's.
bool run(png_structp png, png_infop info, int width, int height, png_bytepp rows) {
    png_read_info(png, info);
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(height))
        return false;
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        return false;
    png_read_image(png, rows);
    return true;
}

} // namespace

bool PngDecoder::decode(const unsigned char* data, std::size_t size, int width, int height, std::uint8_t* pixels,
                        std::size_t pitch) {
    if (data == nullptr || pixels == nullptr || width <= 0 || height <= 0 || pitch < static_cast<std::size_t>(width) * 4)
        return false;
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = pixels + pitch * y;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Source source{data, size, 0};
    // volatile: read after a longjmp back into this frame.
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &source, readFromMemory);
        // libpng refuses a header of another size before it allocates anything for it.
        png_set_user_limits(png, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height));
        ok = run(png, info, width, height, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

} // namespace engine
