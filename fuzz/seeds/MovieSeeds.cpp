#include "fuzz/seeds/MovieSeeds.h"

#include <fstream>
#include <iterator>
#include <vector>
#include "fuzz/seeds/SeedWriting.h"

namespace
{
    // One byte in every 997 from a quarter in turned over: the container holds, its frames break.
    std::vector<uint8_t> Flip(std::vector<uint8_t> bytes)
    {
        for (size_t i = bytes.size() / 4; i < bytes.size(); i += 997)
            bytes[i] ^= 0x55;
        return bytes;
    }
}

void MovieSeeds(const std::string& corpusRoot)
{
    const char* target = "MovieFuzzer";
    const char* const fixtures[] = { "colours-h264-aac.mp4", "colours-vp8-vorbis.webm", "video-only-h264.mp4",
        "tone-only-aac.mp4", "unknown-codec-mjpeg.mkv" };
    for (const char* name : fixtures)
    {
        std::ifstream in(corpusRoot + "/../../Testing/Movies/" + name, std::ios::binary);
        const std::vector<uint8_t> movie((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (movie.empty())
            continue;
        const std::string stem = name;
        Put(target, stem, movie);
        Put(target, stem + "-cut-half", Cut(movie, movie.size() / 2));
        Put(target, stem + "-cut-header", Cut(movie, 600));
        Put(target, stem + "-flipped", Flip(movie));
        Put(target, stem + "-damaged", Damage(movie, 64, 0xff));
    }
    PutText(target, "playlist", "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n/etc/hostname\n#EXT-X-ENDLIST\n");
    PutText(target, "concat", "ffconcat version 1.0\nfile '/etc/hostname'\n");
}
