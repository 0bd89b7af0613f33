#pragma once

#include "Platform/Shell/View.h"
#include <functional>
#include <vector>

namespace PlatformGL
{
    class GLESContext;

    // The drawable layer of a GL view. Its storage is a renderbuffer of the layer's pixel size,
    // and presenting counts the frame and, when asked, reads it back. Headless there is no window;
    // a layer shown in a desktop window hands each presented frame to the window.
    class GLLayer : public Platform::ViewLayer
    {
    public:
        bool IsGLLayer() const override { return true; }
        // Drawable properties.
        bool retainedBacking = false;
        bool colorFormatRGBA8 = true;   // else RGB565

        // Pixel size the storage gets (bounds times scale, rounded).
        int GetPixelWidth() const;
        int GetPixelHeight() const;

        // renderbufferStorage:fromDrawable: on the bound renderbuffer of the current context;
        // detach (drawable nil) forgets the storage. False when there is no current context.
        bool RenderbufferStorage(unsigned renderbuffer);
        void DetachStorage(unsigned renderbuffer);
        unsigned GetStorageRenderbuffer() const { return m_Storage; }

        // presentRenderbuffer: the bound renderbuffer must be the layer's storage.
        bool PresentRenderbuffer();
        unsigned long long GetPresentCount() const { return m_PresentCount; }

        // Read-back of each presented frame (RGBA8, top row first), off by default.
        void SetCapturesFrames(bool capture) { m_Capture = capture; }
        const std::vector<unsigned char>& GetLastFrame() const { return m_LastFrame; }
        int GetLastFrameWidth() const { return m_LastWidth; }
        int GetLastFrameHeight() const { return m_LastHeight; }

        // Where each presented frame goes as well (RGBA8, top row first): the window showing the
        // layer. Presenting then reads every frame back. An empty function: none.
        typedef std::function<void(const unsigned char* rgba, int width, int height)> FrameReceiver;
        void SetFrameReceiver(FrameReceiver receiver) { m_Receiver = std::move(receiver); }
        bool HasFrameReceiver() const { return (bool)m_Receiver; }
        // Whether anything reads the frames this layer presents (the capture or a window).
        bool ReadsPresentedFrames() const { return m_Capture || (bool)m_Receiver; }

    private:
        unsigned m_Storage = 0;
        int m_StorageWidth = 0;
        int m_StorageHeight = 0;
        unsigned long long m_PresentCount = 0;
        bool m_Capture = false;
        std::vector<unsigned char> m_LastFrame;
        std::vector<unsigned char> m_Rows;
        int m_LastWidth = 0;
        int m_LastHeight = 0;
        FrameReceiver m_Receiver;
    };
}
