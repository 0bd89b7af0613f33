#pragma once

#include "Runtime/Math/Rect.h"

class Texture2D;

// A node of the atlas packing tree: a split node owns both children, a used leaf holds an item.
class AtlasPackNode
{
public:
    AtlasPackNode() {}
    ~AtlasPackNode() { Reset(); }
    AtlasPackNode(const AtlasPackNode&) = delete;
    AtlasPackNode& operator=(const AtlasPackNode&) = delete;

    // Deletes all descendants and clears the used flag.
    void Reset();
    // The leaf that now holds a width x height item (padding around it, steps aligned to 4 for
    // compressed atlases), or null when it does not fit.
    AtlasPackNode* Insert(float width, float height, float padding, bool alignTo4);

    Rectf rect;
    AtlasPackNode* child[2] = { nullptr, nullptr };
    bool used = false;
};

// Packs the textures (null entries and repeats allowed) into the atlas and gives each entry its
// normalised rectangle. DXT1/DXT5 sources of one mip setting keep their compression; otherwise
// the atlas is ARGB32. False when nothing fits even after shrinking; the atlas is then unchanged.
bool PackTextureAtlas(Texture2D* atlas, int maxAtlasSize, int count, Texture2D** textures, Rectf* outRects, int padding,
    bool upload, bool makeNoLongerReadable);
// Packs distinct, non-null textures; rects in item order. initFlags go to the atlas's InitTexture.
bool PackAtlasTextures(Texture2D* atlas, int maxSize, int itemCount, Texture2D** items, Rectf* rects, int padding,
    int initFlags);
