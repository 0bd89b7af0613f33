/*
 * Reads a PNG file into plain RGB bytes with libpng's simplified API, so that tests can compare
 * pixels.
 */
#pragma once

#include <png.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A PNG file read back as RGB bytes, top row first (tests only).
struct RGBFile
{
    bool ok = false;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> pixels;
};

inline RGBFile ReadPNGFileAsRGB(const std::string& path)
{
    RGBFile out;
    png_image image;
    memset(&image, 0, sizeof(image));
    // libpng wants a zeroed structure with its version set before reading begins.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    image.format = PNG_FORMAT_RGB;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // Width and height are filled in even when this fails, so ok must be checked first.
    out.ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
    out.width = image.width;
    out.height = image.height;
    return out;
}
