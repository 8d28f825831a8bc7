#include "engine/image/JpegDecoder.h"

#include <cstdio>
#include <csetjmp>
#include <jpeglib.h>
#include <new>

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

// The decode proper, with nothing in it that a longjmp would skip the clean-up of: the output
// vector is the caller's and is cleared there on failure.
bool run(jpeg_decompress_struct& info, const unsigned char* data, std::size_t size, int denominator,
         std::vector<std::uint8_t>& rgba, int& width, int& height) {
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(denominator);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 || info.output_components != 4)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 4;
    rgba.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgba.data() + rowBytes * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    return true;
}

} // namespace

bool JpegDecoder::decode(const unsigned char* data, std::size_t size, int denominator, int& width, int& height,
                         std::vector<std::uint8_t>& rgba) {
    width = height = 0;
    rgba.clear();
    if (data == nullptr || size == 0 || (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8))
        return false;
    jpeg_decompress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    error.manager.output_message = ignoreMessage;
    bool ok = false;
    // volatile: read after a longjmp back into this frame.
    volatile bool created = false;
    if (setjmp(error.back) == 0) {
        jpeg_create_decompress(&info);
        created = true;
        info.mem->max_memory_to_use = kMaxWorkingMemory;
        try {
            ok = run(info, data, size, denominator, rgba, width, height);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (created)
        jpeg_destroy_decompress(&info);
    if (!ok) {
        width = height = 0;
        rgba.clear();
        rgba.shrink_to_fit();
    }
    return ok;
}

} // namespace engine
