// Takes a screenshot of a window from the X server (the display DISPLAY names) and writes it as
// an RGB PNG. Usage: KestoWindowCapture [--until-closed] WINDOW out.png (WINDOW: an id, decimal or
// 0x hex, as xdotool prints it). --until-closed reads the window again and again until it goes
// away and writes the last picture it showed: the last frame of a program that quits. Exit 0 when
// written, 1 when the window cannot be read, 2 on bad arguments.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace
{
    bool s_Failed = false;
    // A window that goes away between two requests is not fatal here.
    int OnError(Display*, XErrorEvent*)
    {
        s_Failed = true;
        return 0;
    }

    // Whether the window still exists (viewable or not).
    bool Exists(Display* display, unsigned long window)
    {
        s_Failed = false;
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, window, &attributes) && !s_Failed;
    }

    // The window's picture, or null when it is not viewable (or gone).
    XImage* Read(Display* display, unsigned long window)
    {
        s_Failed = false;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes) || s_Failed || attributes.map_state != IsViewable)
            return nullptr;
        XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height, AllPlanes, ZPixmap);
        XSync(display, False);
        if (s_Failed && image != nullptr)
        {
            XDestroyImage(image);
            return nullptr;
        }
        return image;
    }

    // The position of a channel mask's lowest bit and its width.
    void MaskShift(unsigned long mask, int& shift, int& bits)
    {
        shift = 0;
        bits = 0;
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        while (mask & 1)
        {
            mask >>= 1;
            ++bits;
        }
    }

    unsigned char Channel(unsigned long pixel, int shift, int bits)
    {
        if (bits == 0)
            return 0;
        unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
        return (unsigned char)(bits >= 8 ? value >> (bits - 8) : value * 255 / ((1ul << bits) - 1));
    }
}

int main(int argc, char** argv)
{
    const bool untilClosed = argc == 4 && strcmp(argv[1], "--until-closed") == 0;
    if (argc != 3 && !untilClosed)
    {
        fprintf(stderr, "usage: %s [--until-closed] WINDOW out.png\n", argv[0]);
        return 2;
    }
    const char* id = argv[argc - 2];
    const char* output = argv[argc - 1];
    char* end = nullptr;
    unsigned long window = strtoul(id, &end, 0);
    if (end == id || *end != '\0' || window == 0)
    {
        fprintf(stderr, "bad window id: %s\n", id);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(OnError);
    XImage* image = Read(display, window);
    if (image == nullptr)
    {
        fprintf(stderr, "window 0x%lx is not viewable\n", window);
        return 1;
    }
    while (untilClosed)
    {
        // A few milliseconds apart: a quitting program's window lives much longer than that
        // after its last frame.
        usleep(5000);
        XImage* next = Read(display, window);
        if (next == nullptr)
        {
            // A read that failed while the window still stands (not viewable for a moment) is
            // not its end.
            if (Exists(display, window))
                continue;
            break;
        }
        XDestroyImage(image);
        image = next;
    }
    int rs, rb, gs, gb, bs, bb;
    MaskShift(image->red_mask, rs, rb);
    MaskShift(image->green_mask, gs, gb);
    MaskShift(image->blue_mask, bs, bb);
    std::vector<unsigned char> rgb((size_t)image->width * image->height * 3);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
        {
            unsigned long pixel = XGetPixel(image, x, y);
            unsigned char* out = &rgb[((size_t)y * image->width + x) * 3];
            out[0] = Channel(pixel, rs, rb);
            out[1] = Channel(pixel, gs, gb);
            out[2] = Channel(pixel, bs, bb);
        }
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = (png_uint_32)image->width;
    png.height = (png_uint_32)image->height;
    png.format = PNG_FORMAT_RGB;
    bool written = png_image_write_to_file(&png, output, 0, rgb.data(), 0, nullptr) != 0;
    XDestroyImage(image);
    XCloseDisplay(display);
    if (!written)
    {
        fprintf(stderr, "%s: %s\n", output, png.message);
        return 1;
    }
    return 0;
}
