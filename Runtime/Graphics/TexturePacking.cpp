/*
 * Packs several textures into one atlas and reports where each landed. PackTextureAtlas drops
 * nulls and repeats, then PackAtlasTextures picks sizes and a format, places the items in a tree
 * of AtlasPackNode, and retries with a larger atlas or smaller items until all fit. Only then is
 * the atlas initialised and filled, by block copies if it is compressed and by image blits
 * otherwise. The copy functions read the leaf rectangles, so the tree has to live until the last
 * copy is done.
 */
#include "Runtime/Graphics/TexturePacking.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    enum AtlasKind { kAtlasUncompressed = 0, kAtlasDXT1 = 1, kAtlasDXT5 = 2 };
    // Ends the retry loop when items cannot be made to fit, for example when padding alone fills
    // the atlas.
    const int kMaxShrinkPasses = 100;

    // Smallest power of two not below v: 443 gives 512, 512 stays, and 0 or less gives 1. Stopping
    // at 2^30 keeps the shift from overflowing an int.
    int NextPowerOfTwo(int v)
    {
        int p = 1;
        while (p < v && p < (1 << 30))
            p <<= 1;
        return p;
    }

    int RoundUp4(int v)
    {
        return (v + 3) & ~3;
    }

    // The size is the one used for placing and may be smaller than the source. The leaf belongs to
    // the packing tree, so resetting the tree leaves this pointer dangling.
    struct PackItem
    {
        int width = 0;
        int height = 0;
        AtlasPackNode* leaf = nullptr;
    };

    // Copies whole 4x4 blocks without decoding, level by level. It relies on the item still having
    // its source size, which holds because any shrinking switches the atlas to the uncompressed
    // kind, and on the leaf starting at multiples of 4.
    void CopyIntoCompressedAtlas(Texture2D& atlas, Texture2D& source, const AtlasPackNode& leaf, const PackItem& item)
    {
        const uint8_t* src = source.GetRawImageData();
        // The item's area keeps the zeros the atlas was cleared to, and packing goes on with the
        // other items.
        if (src == nullptr)
        {
            ErrorString(FormatString("Could not read texture data for texture '%s'. Make sure that Read/Write access is "
                                     "enabled in the texture importer advanced settings\n", source.GetName()).c_str());
            return;
        }
        const int atlasFormat = atlas.GetTextureFormat();
        const int sourceFormat = source.GetTextureFormat();
        // A 4x4 block takes 8 bytes in DXT1 and 16 in DXT5.
        const int blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
        const int levels = std::min(source.CountDataMipmaps(), atlas.CountDataMipmaps());
        int x = int(leaf.rect.x), y = int(leaf.rect.y);
        int leafWidth = int(leaf.rect.width), leafHeight = int(leaf.rect.height);
        int width = item.width, height = item.height;
        int atlasWidth = atlas.GetDataWidth(), atlasHeight = atlas.GetDataHeight();
        uint8_t* atlasLevel = atlas.GetRawImageData();
        for (int level = 0; level < levels; ++level)
        {
            // Byte offset of the block holding (x, y). In a DXT1 atlas 256 wide, (8, 16) is block
            // row 4 and column 2: 256 * 4 / 4 + 2 = 258 blocks, or 2064 bytes.
            uint8_t* destination = atlasLevel + int64_t(blockBytes) * ((int64_t(atlasWidth) * (y / 4)) / 4 + x / 4);
            // The reverse case, DXT5 into DXT1, cannot occur: one DXT5 source already makes a
            // compressed atlas DXT5.
            if (sourceFormat == atlasFormat)
                BlitCopyCompressedImage(atlasFormat, src, width, height, destination, atlasWidth, atlasHeight, false);
            else if (sourceFormat == kTexFormatDXT1 && atlasFormat == kTexFormatDXT5)
                ConvertDXT1ToDXT5(src, width, height, destination, atlasWidth);
            src += CalculateImageSize(width, height, sourceFormat);
            atlasLevel += CalculateImageSize(atlasWidth, atlasHeight, atlasFormat);
            // Sides stop at 4 because even the smallest level fills a whole block; the pointer
            // steps above depend on that.
            width = std::max(width / 2, 4);
            height = std::max(height / 2, 4);
            atlasWidth = std::max(atlasWidth / 2, 4);
            atlasHeight = std::max(atlasHeight / 2, 4);
            // The next level is copied only if its corner still falls on a block edge and its leaf
            // is at least one block wide and high. A leaf at x = 8 can go on to 4 but not to 2.
            if ((x / 2) % 4 != 0 || (y / 2) % 4 != 0 || leafWidth < 8 || leafHeight < 8)
                break;
            x /= 2;
            y /= 2;
            leafWidth /= 2;
            leafHeight /= 2;
        }
    }

    // Blits every level both textures have, scaling where the item was shrunk. The scratch image
    // is shared between calls and holds sources whose pixels cannot be referenced directly.
    void CopyIntoUncompressedAtlas(Texture2D& atlas, Texture2D& source, const AtlasPackNode& leaf, const PackItem& item,
        int padding, Image& scratch, bool& scratchMade)
    {
        const int levels = std::min(atlas.CountDataMipmaps(), source.CountDataMipmaps());
        int x = int(leaf.rect.x), y = int(leaf.rect.y);
        // A leaf can be up to two paddings larger than its item, so the copy is capped at the
        // item's size; the lower bound of 1 keeps it from being empty.
        int copyWidth = std::min(std::max(int(leaf.rect.width) - padding, 1), item.width);
        int copyHeight = std::min(std::max(int(leaf.rect.height) - padding, 1), item.height);
        int width = item.width, height = item.height;
        for (int level = 0; level < levels; ++level)
        {
            ImageReference atlasLevel;
            if (!atlas.GetWriteImageReference(&atlasLevel, 0, level))
                break;
            ImageReference destination = atlasLevel.ClipImage(x, y, copyWidth, copyHeight);
            ImageReference sourceLevel;
            if (source.GetImageReference(&sourceLevel, 0, level))
            {
                const bool same = copyWidth == sourceLevel.GetWidth() && copyHeight == sourceLevel.GetHeight();
                destination.BlitImage(sourceLevel, same ? 0 : 2);
            }
            else
            {
                // The source gives no direct view of this level, so its pixels are extracted as
                // RGBA32 at the item's size for the level. If that fails too, the area is left as
                // it was.
                scratch.Reformat(width, height, kTexFormatRGBA32);
                scratchMade = true;
                if (source.ExtractImage(scratch, 0))
                {
                    const bool same = copyWidth == scratch.GetWidth() && copyHeight == scratch.GetHeight();
                    destination.BlitImage(scratch, same ? 0 : 2);
                }
            }
            x /= 2;
            y /= 2;
            copyWidth /= 2;
            copyHeight /= 2;
            width = std::max(width / 2, 1);
            height = std::max(height / 2, 1);
            // The item has shrunk to nothing at this level, so there is nothing left to copy.
            if (copyWidth < 1 || copyHeight < 1)
                break;
        }
    }
}

void AtlasPackNode::Reset()
{
    for (AtlasPackNode*& c : child)
    {
        // The child's destructor calls Reset in turn, so the whole subtree goes.
        delete c;
        c = nullptr;
    }
    used = false;
}

// Searches depth first: a split node tries its first child by recursion, then moves to the second
// in the loop. A free leaf that is too large is split until one part fits the item closely, which
// takes at most two cuts. Sizes should not exceed the order of earlier inserts by design of the
// caller, but any order works.
AtlasPackNode* AtlasPackNode::Insert(float width, float height, float padding, bool alignTo4)
{
    int stepWidth = int(width + padding), stepHeight = int(height + padding);
    if (alignTo4)
    {
        stepWidth = RoundUp4(stepWidth);
        stepHeight = RoundUp4(stepHeight);
    }
    AtlasPackNode* node = this;
    while (node != nullptr)
    {
        if (node->child[0] != nullptr)
        {
            if (AtlasPackNode* placed = node->child[0]->Insert(width, height, padding, alignTo4))
                return placed;
            node = node->child[1];
            continue;
        }
        if (node->used)
            return nullptr;
        const Rectf& r = node->rect;
        // The padding must fit as well, with half a pixel of tolerance for rounding. A 256-wide
        // item with padding 1 does not fit a 256-wide leaf, since 255.5 < 256.
        if (r.width - padding + 0.5f < width || r.height - padding + 0.5f < height)
            return nullptr;
        const float dw = r.width - width, dh = r.height - height;
        // Takes the leaf whole when the rest is too thin to be worth splitting: at most two
        // paddings, or less than a block in an aligned atlas.
        if ((dw <= 2 * padding && dh <= 2 * padding) || (alignTo4 && dw < 4 && dh < 4))
        {
            node->used = true;
            return node;
        }
        node->child[0] = new AtlasPackNode();
        node->child[1] = new AtlasPackNode();
        // Cuts across the axis with more room left, which keeps the larger remainder in one piece.
        // A 30x20 item without padding in a 100x50 leaf has 70 and 30 left, so the parts are 30x50
        // and 70x50; the next turn cuts the 30x50 part at height 20.
        if (dw > dh)
        {
            node->child[0]->rect = Rectf(r.x, r.y, width + padding, r.height);
            // The second part starts at the rounded step, so aligned corners stay multiples of 4:
            // a 30-wide item with padding 1 puts its neighbour at 32, not 31.
            node->child[1]->rect = Rectf(r.x + stepWidth, r.y, r.width - stepWidth, r.height);
        }
        else
        {
            node->child[0]->rect = Rectf(r.x, r.y, r.width, height + padding);
            node->child[1]->rect = Rectf(r.x, r.y + stepHeight, r.width, r.height - stepHeight);
        }
        node = node->child[0];
    }
    return nullptr;
}

bool PackAtlasTextures(Texture2D* atlas, int maxSize, int itemCount, Texture2D** textures, Rectf* rects, int padding,
    int initFlags)
{
    if (atlas == nullptr || itemCount <= 0)
        return false;
    const int limit = std::max(maxSize, 8);
    int kind = kAtlasDXT1;
    bool anyMipMaps = false, anyWithout = false;
    dynamic_array<PackItem> items(kMemTempAlloc);
    items.resize_initialized(size_t(itemCount), PackItem());
    for (int i = 0; i < itemCount; ++i)
    {
        int sides[2] = { textures[i]->GetDataWidth(), textures[i]->GetDataHeight() };
        // Halves each side on its own until it is within the limit: with a limit of 1024, 4096
        // becomes 1024 and 3000 becomes 750. Resized pixels cannot be copied as blocks, hence the
        // change of kind.
        for (int& side : sides)
            if (side > limit && side >= 5)
            {
                while (side / 2 > limit && side > 9)
                    side /= 2;
                side /= 2;
                kind = kAtlasUncompressed;
            }
        items[i].width = sides[0];
        items[i].height = sides[1];
    }
    for (int i = 0; i < itemCount; ++i)
    {
        const int format = textures[i]->GetTextureFormat();
        // Uncompressed is final: the DXT5 step applies only while the kind is still DXT1, so the
        // order of the sources does not matter.
        if (format != kTexFormatDXT1 && format != kTexFormatDXT5)
            kind = kAtlasUncompressed;
        else if (format == kTexFormatDXT5 && kind == kAtlasDXT1)
            kind = kAtlasDXT5;
        if (textures[i]->HasMipMap())
            anyMipMaps = true;
        else
            anyWithout = true;
    }
    // A compressed atlas gets its lower levels only from copied source blocks, and a source
    // without mips has none to give.
    if (anyMipMaps && anyWithout)
        kind = kAtlasUncompressed;

    // Largest first; sources without pixels take no room.
    dynamic_array<int> order(kMemTempAlloc);
    int64_t area = 0;
    for (int i = 0; i < itemCount; ++i)
        if (items[i].width > 0 && items[i].height > 0)
        {
            order.push_back(i);
            area += int64_t(items[i].width) * items[i].height;
        }
    for (int i = 0; i < itemCount; ++i)
        rects[i] = Rectf(0, 0, 0, 0);
    if (order.empty())
        return true;
    // Large items go first, while big free areas remain. The areas are 64-bit so the products
    // cannot overflow, and the stable sort keeps equal items in input order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return int64_t(items[a].width) * items[a].height > int64_t(items[b].width) * items[b].height;
    });
    // Starts from the least area that could hold everything. Two 128x128 items have area 32768 and
    // root 181, so the width is 256 and the height 32768 / 256 = 128.
    int atlasWidth = std::min(limit, NextPowerOfTwo(int(std::sqrt(float(area)))));
    int atlasHeight = std::min(limit, NextPowerOfTwo(int(std::min<int64_t>(area / atlasWidth, 1 << 30))));

    AtlasPackNode root;
    int shrinkPasses = 0;
    for (;;)
    {
        // Each try starts from an empty tree, because leaves placed for the old size are no longer
        // valid.
        root.Reset();
        root.rect = Rectf(0, 0, float(atlasWidth), float(atlasHeight));
        bool placedAll = true;
        for (int index : order)
        {
            items[index].leaf = root.Insert(float(items[index].width), float(items[index].height), float(padding),
                kind != kAtlasUncompressed);
            if (items[index].leaf == nullptr)
            {
                placedAll = false;
                break;
            }
        }
        if (placedAll)
            break;
        // Growth is used up, so items shrink to 3/4 per pass; those with a side below 5 keep their
        // size. Before this point the smaller side is doubled first, which keeps the atlas close
        // to square.
        if (atlasWidth == limit && atlasHeight == limit)
        {
            for (int index : order)
                if (items[index].width >= 5 && items[index].height >= 5)
                {
                    items[index].width = items[index].width * 3 / 4;
                    items[index].height = items[index].height * 3 / 4;
                }
            kind = kAtlasUncompressed;
            ++shrinkPasses;
        }
        else if (atlasWidth == limit)
            atlasHeight = std::min(atlasHeight * 2, limit);
        else if (atlasHeight == limit)
            atlasWidth = std::min(atlasWidth * 2, limit);
        else if (atlasWidth >= atlasHeight)
            atlasHeight = std::min(atlasHeight * 2, limit);
        else
            atlasWidth = std::min(atlasWidth * 2, limit);
        // The atlas has not been touched yet, so giving up here leaves it as it was.
        if (shrinkPasses >= kMaxShrinkPasses)
            return false;
    }

    for (int index : order)
    {
        // The rectangle covers the item without its padding. A 128x128 item at (128, 0) in a
        // 256x128 atlas gives x 0.5, y 0, width 0.5 and height 1.
        const Rectf& r = items[index].leaf->rect;
        const float x0 = r.x / atlasWidth, y0 = r.y / atlasHeight;
        rects[index] = Rectf(x0, y0, (r.x + items[index].width) / atlasWidth - x0,
            (r.y + items[index].height) / atlasHeight - y0);
    }

    const int format = kind == kAtlasDXT1 ? kTexFormatDXT1 : kind == kAtlasDXT5 ? kTexFormatDXT5 : kTexFormatARGB32;
    const int flags = initFlags | (anyMipMaps ? Texture2D::kMipmapMask : 0);
    if (!atlas->InitTexture(atlasWidth, atlasHeight, format, flags, 1, 0) || atlas->GetRawImageData() == nullptr)
        return false;
    // Padding and unused space are never written by the copies, so they need a defined value
    // first.
    memset(atlas->GetRawImageData(), 0, size_t(atlas->GetImageDataSize()));

    Image scratch;
    bool scratchMade = false;
    for (int index : order)
    {
        if (kind != kAtlasUncompressed)
            CopyIntoCompressedAtlas(*atlas, *textures[index], *items[index].leaf, items[index]);
        else
            CopyIntoUncompressedAtlas(*atlas, *textures[index], *items[index].leaf, items[index], padding, scratch,
                scratchMade);
    }
    return true;
}

bool PackTextureAtlas(Texture2D* atlas, int maxAtlasSize, int count, Texture2D** textures, Rectf* outRects, int padding,
    bool upload, bool makeNoLongerReadable)
{
    if (atlas == nullptr || count < 0 || (count > 0 && (textures == nullptr || outRects == nullptr)))
        return false;
    const int maxSize = std::min(maxAtlasSize, GetGraphicsCaps().maxTextureSize);
    dynamic_array<Texture2D*> items(kMemTempAlloc);
    dynamic_array<int> itemOfEntry(kMemTempAlloc);
    for (int i = 0; i < count; ++i)
    {
        int item = -1;
        if (textures[i] != nullptr)
        {
            // A repeated texture reuses the first item's index, so it is packed once. For A, null,
            // A, B the items are A, B and the entries map to 0, -1, 0, 1.
            for (size_t j = 0; j < items.size(); ++j)
                if (items[j] == textures[i])
                    item = int(j);
            if (item < 0)
            {
                item = int(items.size());
                items.push_back(textures[i]);
            }
        }
        itemOfEntry.push_back(item);
        if (item < 0)
            outRects[i] = Rectf(0, 0, 0, 0);
    }
    // With no textures left the atlas is not initialised again, but the upload steps below still
    // run on it.
    if (!items.empty())
    {
        dynamic_array<Rectf> rects(kMemTempAlloc);
        rects.resize_initialized(items.size(), Rectf());
        if (!PackAtlasTextures(atlas, maxSize, int(items.size()), items.data(), rects.data(), padding, upload ? 0 : 4))
            return false;
        // Spreads the item rectangles back over the entries, so repeats share one rectangle. Null
        // entries already hold an empty one.
        for (int i = 0; i < count; ++i)
            if (itemOfEntry[i] >= 0)
                outRects[i] = rects[itemOfEntry[i]];
    }
    if (upload)
    {
        // A compressed atlas keeps the levels that were copied from its sources.
        if (!IsCompressedTextureFormat(atlas->GetTextureFormat()))
            atlas->RebuildMipMap();
        if (makeNoLongerReadable)
        {
            // Its pixels exist only in memory: it cannot be read again from a file.
            atlas->SetIsReadable(false);
            atlas->SetIsUnreloadable(true);
        }
        // Runs last, once the pixels, mips and readable state are final.
        atlas->AwakeAfterLoad(0);
    }
    return true;
}
