#include "engine/image/JpegDecoder.h"

#include <cstdio>
#include <csetjmp>
#include <jpeglib.h>

namespace engine {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to
// the decode call, which then fails.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1);
}

void ignoreMessage(j_common_ptr) {}

// The decode proper, with nothing in it that a longjmp would skip the clean-up of.
bool run(jpeg_decompress_struct& info, const unsigned char* data, std::size_t size, int denominator, int width,
         int height, std::uint8_t* pixels, std::size_t pitch) {
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(denominator);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(&info);
    // The size decoded is the size the caller made room for, whatever the header walk saw.
    if (info.output_width != static_cast<JDIMENSION>(width) || info.output_height != static_cast<JDIMENSION>(height))
        return false;
    jpeg_start_decompress(&info);
    if (info.output_components != 4)
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + pitch * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool JpegDecoder::decode(const unsigned char* data, std::size_t size, int denominator, int width, int height,
                         std::uint8_t* pixels, std::size_t pitch) {
    if (data == nullptr || size == 0 || pixels == nullptr || width <= 0 || height <= 0 ||
        pitch < static_cast<std::size_t>(width) * 4 ||
        (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8))
        return false;
    jpeg_decompress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    error.manager.output_message = ignoreMessage;
    // volatile: read after a longjmp back into this frame.
    volatile bool ok = false;
    volatile bool created = false;
    if (setjmp(error.back) == 0) {
        jpeg_create_decompress(&info);
        created = true;
        info.mem->max_memory_to_use = kMaxWorkingMemory;
        ok = run(info, data, size, denominator, width, height, pixels, pitch);
    }
    if (created)
        jpeg_destroy_decompress(&info);
    return ok;
}

} // namespace engine
