#pragma once

#include "Runtime/Utilities/dynamic_array.h"

// The pool of temporary render textures. Until render textures exist an entry is only its
// size and the frame it was last used in; the pool's rules (reuse, ageing) are the real ones.
class RenderBufferManager
{
public:
    enum { kUnusedFramesBeforeRelease = 15 };

    // A pooled buffer of the size (reused when one is free), marked as in use.
    int GetTempBuffer(int width, int height);
    // Back into the pool, free for reuse from now on.
    void ReleaseTempBuffer(int id);

    // Once per frame: advances the frame count and destroys every free buffer last used more
    // than 15 frames ago (or, after the count wrapped, in a later frame).
    void GarbageCollect();
    void ReleaseAll();

    size_t GetBufferCount() const { return m_Entries.size(); }
    int GetFrameCount() const { return m_Frame; }

private:
    struct Entry
    {
        int id;
        int width;
        int height;
        int lastUsedFrame;
        bool inUse;
    };
    dynamic_array<Entry> m_Entries;
    int m_Frame = 0;
    int m_NextID = 1;
};

void CreateRenderBufferManager();
void DeleteRenderBufferManager();
RenderBufferManager* GetRenderBufferManagerPtr();
void ReleaseUnusedRenderBuffers();
void ReleaseAllRenderBuffers();
