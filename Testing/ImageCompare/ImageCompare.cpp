// Compares a PNG with a reference PNG: same size, every channel of every pixel within the
// tolerance; then checks the listed pixels against their expected colours.
// Usage: KestoImageCompare image.png reference.png tolerance [x,y=r,g,b ...] [ink=x,y,w,h=r,g,b ...]
// [clear=x,y,w,h=r,g,b ...]
// (x, y from the top-left corner). An ink argument holds when some pixel of the rectangle has
// the colour: printed text shows in it, not only what lies under it. Exit 0 when all holds, 1
// otherwise, 2 on bad arguments. A colours=x,y,w,h=n argument holds when the rectangle has at
// least n distinct colours: a picture there, not a flat cell. A clear=x,y,w,h=r,g,b argument holds
// when no pixel of the rectangle has the colour: nothing of that ink lies over it.
//        KestoImageCompare -pixels image.png x,y...
// prints "x,y r g b" for each listed pixel, for checks that compare pixels with each other.
//        KestoImageCompare -diff image.png reference.png
// prints how many pixels differ, their bounding box, the largest channel change and the first few
// (for naming what moved when a reference is made again).
// With KESTO_UPDATE_GOLDENS=1 in the environment, a reference under a "golden" folder that the
// image does not match is replaced by the image (the line "updated REFERENCE" says so), and the
// listed pixels are then checked on the image: every reference of the suite is made again by
// running the suite that way, and the checks beside each reference still have to hold.
// A reference's pixel facts live beside it, in a file of the same name ending in ".facts"
// (sample-data-frame.png: sample-data-frame.facts), and are checked with those listed: one fact a
// line, in the forms above, followed by its reason, which a failing fact prints; lines starting
// with "#" and blank lines are comments. A line without a reason is a bad argument.
#include <png.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    struct Image
    {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgb;
    };

    bool Load(const char* path, Image& image)
    {
        png_image png = {};
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&png, path))
        {
            fprintf(stderr, "%s: %s\n", path, png.message);
            return false;
        }
        png.format = PNG_FORMAT_RGB;
        image.width = int(png.width);
        image.height = int(png.height);
        image.rgb.resize(PNG_IMAGE_SIZE(png));
        if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr))
        {
            fprintf(stderr, "%s: %s\n", path, png.message);
            return false;
        }
        return true;
    }
}

namespace
{
    bool IsGoldenReference(const char* path)
    {
        const std::string text(path);
        return text.find("/golden/") != std::string::npos || text.rfind("golden/", 0) == 0;
    }

    bool UpdatingGoldens()
    {
        const char* value = getenv("KESTO_UPDATE_GOLDENS");
        return value != nullptr && value[0] != '\0' && value[0] != '0';
    }

    bool CopyFile(const char* from, const char* to)
    {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        return in.good() && out.good();
    }
}

int PrintDifferences(char** argv)
{
    Image image, reference;
    if (!Load(argv[2], image) || !Load(argv[3], reference))
        return 1;
    if (image.width != reference.width || image.height != reference.height)
    {
        printf("size %dx%d, reference %dx%d\n", image.width, image.height, reference.width, reference.height);
        return 0;
    }
    int count = 0, largest = 0, x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    std::string first;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const unsigned char* a = &image.rgb[(size_t(y) * image.width + x) * 3];
            const unsigned char* b = &reference.rgb[(size_t(y) * image.width + x) * 3];
            int change = 0;
            for (int c = 0; c < 3; ++c)
                change = std::max(change, abs(int(a[c]) - int(b[c])));
            if (change == 0)
                continue;
            if (count++ < 6)
                first += " " + std::to_string(x) + "," + std::to_string(y) + " (" + std::to_string(b[0]) + "," + std::to_string(b[1]) + ","
                    + std::to_string(b[2]) + " -> " + std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]) + ")";
            largest = std::max(largest, change);
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    if (count == 0)
        printf("0 pixels differ\n");
    else
        printf("%d pixels differ within %d,%d-%d,%d, largest channel change %d; first:%s\n", count, x0, y0, x1, y1, largest, first.c_str());
    return 0;
}

int PrintPixels(int argc, char** argv)
{
    Image image;
    if (!Load(argv[2], image))
        return 1;
    for (int a = 3; a < argc; ++a)
    {
        int x = 0, y = 0;
        if (sscanf(argv[a], "%d,%d", &x, &y) != 2 || x < 0 || y < 0 || x >= image.width || y >= image.height)
        {
            fprintf(stderr, "bad pixel argument: %s\n", argv[a]);
            return 2;
        }
        const unsigned char* p = &image.rgb[(size_t(y) * image.width + x) * 3];
        printf("%d,%d %d %d %d\n", x, y, p[0], p[1], p[2]);
    }
    return 0;
}

namespace
{
    // A pixel fact: an argument of the forms above and, from a facts file, its reason.
    struct Fact
    {
        std::string text;
        std::string reason;
    };

    std::string FactsFileOf(const std::string& reference)
    {
        const size_t dot = reference.rfind('.');
        const size_t slash = reference.rfind('/');
        const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        return (hasExtension ? reference.substr(0, dot) : reference) + ".facts";
    }

    // Reads the facts file beside the reference, when there is one. False on a malformed line.
    bool ReadFacts(const std::string& path, std::vector<Fact>& facts)
    {
        std::ifstream in(path);
        if (!in)
            return true;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
        {
            const size_t start = line.find_first_not_of(" \t\r");
            if (start == std::string::npos || line[start] == '#')
                continue;
            const size_t end = line.find_first_of(" \t", start);
            const size_t reason = end == std::string::npos ? std::string::npos : line.find_first_not_of(" \t\r", end);
            if (reason == std::string::npos)
            {
                fprintf(stderr, "%s:%d: a fact without its reason: %s\n", path.c_str(), number, line.c_str());
                return false;
            }
            size_t last = line.find_last_not_of(" \t\r");
            facts.push_back({ line.substr(start, end - start), path + ":" + std::to_string(number) + ": " + line.substr(reason, last + 1 - reason) });
        }
        return true;
    }

    int Failed(const Fact& fact)
    {
        if (!fact.reason.empty())
            fprintf(stderr, "  (%s)\n", fact.reason.c_str());
        return 1;
    }
}

int main(int argc, char** argv)
{
    if (argc >= 3 && strcmp(argv[1], "-pixels") == 0)
        return PrintPixels(argc, argv);
    if (argc == 4 && strcmp(argv[1], "-diff") == 0)
        return PrintDifferences(argv);
    if (argc < 4)
    {
        fprintf(stderr, "usage: %s image.png reference.png tolerance [x,y=r,g,b ...] [skip=x,y,w,h ...] [ink=x,y,w,h=r,g,b ...] [clear=x,y,w,h=r,g,b ...] [colours=x,y,w,h=n ...]\n",
            argv[0]);
        return 2;
    }
    Image image, reference;
    if (!Load(argv[1], image) || !Load(argv[2], reference))
        return 1;
    const int tolerance = atoi(argv[3]);
    const bool update = UpdatingGoldens() && IsGoldenReference(argv[2]);
    if (image.width != reference.width || image.height != reference.height)
    {
        fprintf(stderr, "size %dx%d, reference %dx%d\n", image.width, image.height, reference.width, reference.height);
        if (!update)
            return 1;
        reference = image;
        if (!CopyFile(argv[1], argv[2]))
            return fprintf(stderr, "could not update %s\n", argv[2]), 1;
        fprintf(stderr, "updated %s\n", argv[2]);
    }
    // Rectangles (x, y from the top left, width, height) left out of the comparison: parts
    // whose content is the machine's, like a memory read-out.
    struct Skip { int x, y, w, h; };
    std::vector<Skip> skips;
    for (int a = 4; a < argc; ++a)
    {
        Skip r;
        if (sscanf(argv[a], "skip=%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) == 4)
            skips.push_back(r);
    }
    auto skipped = [&](size_t pixel) {
        const int x = int(pixel % size_t(image.width)), y = int(pixel / size_t(image.width));
        for (const Skip& r : skips)
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
                return true;
        return false;
    };
    int differing = 0;
    for (size_t i = 0; i < image.rgb.size(); ++i)
        if (abs(int(image.rgb[i]) - int(reference.rgb[i])) > tolerance && !skipped(i / 3))
        {
            if (differing++ == 0)
                fprintf(stderr, "first difference at pixel %zu: %d, reference %d\n", i / 3, image.rgb[i], reference.rgb[i]);
        }
    if (differing != 0)
    {
        fprintf(stderr, "%d channel values differ from the reference by more than %d\n", differing, tolerance);
        if (!update)
            return 1;
        if (!CopyFile(argv[1], argv[2]))
            return fprintf(stderr, "could not update %s\n", argv[2]), 1;
        fprintf(stderr, "updated %s\n", argv[2]);
    }
    std::vector<Fact> facts;
    for (int a = 4; a < argc; ++a)
        facts.push_back({ argv[a], "" });
    if (!ReadFacts(FactsFileOf(argv[2]), facts))
        return 2;
    for (const Fact& fact : facts)
    {
        const char* argument = fact.text.c_str();
        int x = 0, y = 0, r = 0, g = 0, b = 0;
        if (strncmp(argument, "skip=", 5) == 0)
            continue;
        const bool ink = strncmp(argument, "ink=", 4) == 0, clear = strncmp(argument, "clear=", 6) == 0;
        if (ink || clear)
        {
            int w = 0, h = 0;
            const char* form = ink ? "ink=%d,%d,%d,%d=%d,%d,%d" : "clear=%d,%d,%d,%d=%d,%d,%d";
            if (sscanf(argument, form, &x, &y, &w, &h, &r, &g, &b) != 7 || x < 0 || y < 0 || w <= 0 ||
                h <= 0 || x + w > image.width || y + h > image.height)
            {
                fprintf(stderr, "bad %s argument: %s\n", ink ? "ink" : "clear", argument);
                return 2;
            }
            const int expected[3] = { r, g, b };
            int foundX = -1, foundY = -1;
            for (int py = y; py < y + h && foundX < 0; ++py)
                for (int px = x; px < x + w && foundX < 0; ++px)
                {
                    const unsigned char* p = &image.rgb[(size_t(py) * image.width + px) * 3];
                    if (abs(int(p[0]) - expected[0]) <= tolerance && abs(int(p[1]) - expected[1]) <= tolerance &&
                        abs(int(p[2]) - expected[2]) <= tolerance)
                        foundX = px, foundY = py;
                }
            if (ink && foundX < 0)
            {
                fprintf(stderr, "no pixel of %d,%d,%d in the rectangle %d,%d %dx%d\n", r, g, b, x, y, w, h);
                return Failed(fact);
            }
            if (clear && foundX >= 0)
            {
                fprintf(stderr, "pixel %d,%d of the rectangle %d,%d %dx%d is %d,%d,%d\n", foundX, foundY, x, y, w, h, r, g, b);
                return Failed(fact);
            }
            continue;
        }
        if (strncmp(argument, "colours=", 8) == 0)
        {
            int w = 0, h = 0, least = 0;
            if (sscanf(argument, "colours=%d,%d,%d,%d=%d", &x, &y, &w, &h, &least) != 5 || x < 0 || y < 0 || w <= 0 ||
                h <= 0 || x + w > image.width || y + h > image.height)
            {
                fprintf(stderr, "bad colours argument: %s\n", argument);
                return 2;
            }
            std::vector<int> seen;
            for (int py = y; py < y + h; ++py)
                for (int px = x; px < x + w; ++px)
                {
                    const unsigned char* p = &image.rgb[(size_t(py) * image.width + px) * 3];
                    seen.push_back((p[0] << 16) | (p[1] << 8) | p[2]);
                }
            std::sort(seen.begin(), seen.end());
            const int distinct = int(std::unique(seen.begin(), seen.end()) - seen.begin());
            if (distinct < least)
            {
                fprintf(stderr, "the rectangle %d,%d %dx%d has %d colours, expected at least %d\n", x, y, w, h, distinct, least);
                return Failed(fact);
            }
            continue;
        }
        if (sscanf(argument, "%d,%d=%d,%d,%d", &x, &y, &r, &g, &b) != 5 || x < 0 || y < 0 || x >= image.width || y >= image.height)
        {
            fprintf(stderr, "bad pixel argument: %s\n", argument);
            return 2;
        }
        const unsigned char* p = &image.rgb[(size_t(y) * image.width + x) * 3];
        const int expected[3] = { r, g, b };
        for (int c = 0; c < 3; ++c)
            if (abs(int(p[c]) - expected[c]) > tolerance)
            {
                fprintf(stderr, "pixel %d,%d is %d,%d,%d, expected %d,%d,%d\n", x, y, p[0], p[1], p[2], r, g, b);
                return Failed(fact);
            }
    }
    printf("image %dx%d matches its reference\n", image.width, image.height);
    return 0;
}
