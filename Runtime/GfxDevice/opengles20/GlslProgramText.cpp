/*
 * Splits one GLSL ES program text into its vertex and fragment sources, and gives a fragment
 * source a default float precision. SplitGlslProgramText runs ExtractGlslBlock twice, the second
 * time on what the first run left over, so the final remainder is the shared text that goes before
 * both blocks. The functions keep no state between calls.
 */
#include "Runtime/GfxDevice/opengles20/GlslProgramText.h"
#include <cctype>

void ExtractGlslBlock(const std::string& text, const char* name, std::string& block, std::string& rest)
{
    block.clear();
    rest = text;
    const std::string marker = std::string("#ifdef ") + name;
    const size_t markerAt = text.find(marker);
    if (markerAt == std::string::npos)
        return;
    const size_t start = markerAt + marker.size();
    size_t cursor = start;
    // The marker has already opened level 1. From "A\n#ifdef VERTEX\nV\n#endif\nB" the block is
    // "\nV\n" and the rest is "A\nB".
    int depth = 1;
    size_t end = std::string::npos;
    while (depth > 0)
    {
        const size_t endif = text.find("#endif", cursor);
        if (endif == std::string::npos)
            return;
        // "#if" also finds "#ifdef", "#ifndef" ...: each opens a level.
        const size_t opening = text.find("#if", cursor);
        if (opening != std::string::npos && opening < endif)
        {
            ++depth;
            // The "#endif" found above is not used up: the next round finds it again and lets it
            // close this inner level.
            cursor = opening + 1;
            continue;
        }
        --depth;
        cursor = endif + 1;
        end = endif;
    }
    block = text.substr(start, end - start);
    // The "#endif" and the character after it (its line end) go with the block.
    const size_t after = end + 7;
    rest = text.substr(0, markerAt) + (after < text.size() ? text.substr(after) : std::string());
}

GlslProgramStages SplitGlslProgramText(const std::string& source)
{
    std::string vertex, fragment, afterVertex, shared;
    ExtractGlslBlock(source, "VERTEX", vertex, afterVertex);
    ExtractGlslBlock(afterVertex, "FRAGMENT", fragment, shared);
    GlslProgramStages stages;
    stages.vertex = shared + vertex;
    stages.fragment = shared + fragment;
    return stages;
}

std::string InsertFragmentPrecision(const std::string& fragment, bool highPrecision)
{
    size_t at = 0;
    while (at < fragment.size())
    {
        while (at < fragment.size() && isspace((unsigned char)fragment[at]))
            ++at;
        if (at >= fragment.size() || fragment[at] != '#')
            break;
        const size_t lineEnd = fragment.find('\n', at);
        // Stopping on the line end, not after it, leaves it to the whitespace loop, so at comes to
        // rest on the first character that begins no directive. GLSL ES wants #version and
        // #extension ahead of such code.
        at = lineEnd == std::string::npos ? fragment.size() : lineEnd;
    }
    const char* precision = highPrecision ? "precision highp float;\n" : "precision mediump float;\n";
    // A directive on the last line, without its line end, would run into the precision line.
    const bool needsLineEnd = at > 0 && at == fragment.size() && fragment[at - 1] != '\n';
    return fragment.substr(0, at) + (needsLineEnd ? "\n" : "") + precision + fragment.substr(at);
}
