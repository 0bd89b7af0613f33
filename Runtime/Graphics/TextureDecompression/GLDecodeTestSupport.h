#pragma once

#include <cstdint>
#include <vector>

// Reference pixels from the GL driver: uploads compressed blocks as a texture, draws it 1:1 into
// an RGBA8 framebuffer and reads it back (rows in texture order). Tests only.
namespace GLDecode
{
    // Whether a context exists and the driver takes the GL format (extension checked for S3TC).
    bool IsAvailable(unsigned glFormat);
    // Empty when the upload or draw failed.
    std::vector<uint8_t> Decode(unsigned glFormat, int width, int height, const std::vector<uint8_t>& blocks);
}
