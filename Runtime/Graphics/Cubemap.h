#pragma once

#include <vector>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"

// Six square power-of-two faces (+X, -X, +Y, -Y, +Z, -Z) uploaded as one cube texture, with an
// edge smoothing that hides the seams between faces in the smaller mip levels.
class Cubemap : public Texture2D
{
    KESTO_DECLARE_OBJECT_CLASS(Cubemap, Texture2D, 89, false)
public:
    Cubemap(MemoryLabel label, ObjectCreationMode mode);
    ~Cubemap() override;

    int GetDimension() const override { return kTexDimCUBE; }
    virtual bool InitCubemap(int width, int height, int format, bool mipmap);
    void UploadTexture(bool dontUseSubImage) override;
    void RebuildMipMap() override;
    // Smooths every mip level's face edges over the given width; nothing is uploaded.
    void SmoothEdges(int smoothRegionWidthInPixels);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    std::vector<PPtr<Texture2D> > m_SourceTextures;
};

// Smooths six faces of size x size texels with channels floats each, in face order.
void SmoothCubemapFaces(float* faces[6], int size, int channels, int width);

void RegisterClass_Cubemap();
