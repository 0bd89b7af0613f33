#pragma once

#include "Classes/Kesto/CVTextureCache.h"

// Texture side of video playback: a texture cache when there is one, else two GL textures
// filled in turn.
struct CMVideoSampling
{
    CVOpenGLESTextureCache* cvTextureCache;
    CVOpenGLESTexture* cvTextureCacheTexture;
    unsigned glTex[2];
};

void VideoSamplingInit(CMVideoSampling* sampling);
void VideoSamplingRelease(CMVideoSampling* sampling);
unsigned VideoSamplingUploadSampleBuffer(CMVideoSampling* sampling, const Platform::SampleBuffer& buffer, int width, int height);
unsigned VideoSamplingCurrentTexture(const CMVideoSampling* sampling);
