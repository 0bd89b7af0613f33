/*
 * Feeds the movie target with whole, cut and altered copies of five fixture files, then with small
 * movies made on the spot and two text containers. MovieSeeds reads each fixture into memory and
 * derives the variants from that one copy, so the files themselves stay unchanged. SizedMovieSeeds
 * writes its movies to a scratch folder first and reads them back through ReadAll. A fixture that
 * is absent or a movie that cannot be made costs only its own seeds; the rest are still stored.
 */
#include "fuzz/seeds/MovieSeeds.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>
#include "Platform/Shell/Media/MovieTestSupport.h"
#include "fuzz/seeds/SeedWriting.h"

namespace
{
    // One byte in every 997 from a quarter in turned over: the container holds, its frames break.
    std::vector<uint8_t> Flip(std::vector<uint8_t> bytes)
    {
        // For 4000 bytes this changes offsets 1000, 1997, 2994 and 3991. The first quarter stays
        // intact, and XOR with 0x55 never leaves a byte as it was.
        for (size_t i = bytes.size() / 4; i < bytes.size(); i += 997)
            bytes[i] ^= 0x55;
        return bytes;
    }

    std::vector<uint8_t> ReadAll(const std::string& path)
    {
        // A file that cannot be opened gives an empty vector, not an error.
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Movies of the sizes the BGRA converter treats apart (each width's residue of 16 at even and
    // odd heights, the smallest, the phone's portrait ones) and a turned one, made with ffmpeg.
    void SizedMovieSeeds(const char* target, const std::string& scratch)
    {
        struct Size { int width, height; bool vp9; };
        // Sizes with an odd side all have vp9 set and become .webm; those with two even sides
        // become .mp4. A new odd size should follow the same split.
        const Size sizes[] = { { 320, 180, false }, { 322, 182, false }, { 327, 184, true }, { 323, 183, true }, { 360, 640, false },
            { 344, 181, true }, { 333, 186, true }, { 1080, 1920, false }, { 2, 2, false }, { 1, 1, true } };
        for (const Size& size : sizes)
        {
            const std::string name = "size-" + std::to_string(size.width) + "x" + std::to_string(size.height) + (size.vp9 ? ".webm" : ".mp4");
            if (MovieTesting::MakeColourMovie(scratch + "/" + name, size.width, size.height, "0x0000FF", 0.2, size.vp9))
                Put(target, name, ReadAll(scratch + "/" + name));
            else
                fprintf(stderr, "FuzzSeedWriter: ffmpeg could not make %s\n", name.c_str());
        }
        const std::string turned = scratch + "/turned-90.mp4";
        if (MovieTesting::MakeTurnedMovie(turned, "color=c=red:s=360x640:r=30,drawbox=x=0:y=320:w=360:h=320:color=lime:t=fill", 90, 0.2))
            Put(target, "turned-90.mp4", ReadAll(turned));
        else
            fprintf(stderr, "FuzzSeedWriter: ffmpeg could not make turned-90.mp4\n");
    }
}

void MovieSeeds(const std::string& corpusRoot)
{
    const char* target = "MovieFuzzer";
    const char* const fixtures[] = { "colours-h264-aac.mp4", "colours-vp8-vorbis.webm", "video-only-h264.mp4",
        "tone-only-aac.mp4", "unknown-codec-mjpeg.mkv" };
    for (const char* name : fixtures)
    {
        // A missing fixture reads as empty and is skipped below, without a message.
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
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; used as it is, it would put the scratch files in the root
    // folder.
    SizedMovieSeeds(target, tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp");
    PutText(target, "playlist", "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n/etc/hostname\n#EXT-X-ENDLIST\n");
    PutText(target, "concat", "ffconcat version 1.0\nfile '/etc/hostname'\n");
}
