#include "png_writer.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace cedev {

namespace {

struct WriteState {
    const PngSink* sink;
    bool refused = false;
};

void OnWrite(png_structp png, png_bytep data, png_size_t size)
{
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    if (!state->refused && !(*state->sink)(data, size)) {
        state->refused = true;
        png_error(png, "write refused");
    }
}

void OnFlush(png_structp) {}

// libpng leaves through longjmp on an error; nothing with a destructor may
// live in this frame.
bool Encode(png_structp png, png_infop info, const uint16_t* pixels, int width, int height, int pitch,
            png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint16_t* from = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x)
            Widen565(from[x], row + 3 * x);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool WritePng565(const uint16_t* pixels, int width, int height, int pitch, const PngSink& sink, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "libpng cannot start";
        return false;
    }
    WriteState state{&sink};
    png_set_write_fn(png, &state, OnWrite, OnFlush);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    const bool done = Encode(png, info, pixels, width, height, pitch, row.data());
    png_destroy_write_struct(&png, &info);
    if (!done)
        error = state.refused ? "the file cannot be written" : "libpng failed";
    return done;
}

}  // namespace cedev
