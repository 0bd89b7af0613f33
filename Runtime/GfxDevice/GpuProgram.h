#pragma once

#include "Runtime/Utilities/EngineString.h"

// Kinds of program text, by the tag at the start of the text.
enum GpuProgramKind
{
    kGpuProgramUnknown = -1,
    kGpuProgramGLSLES = 6,
};

// A device program made from one program text.
class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;
    // What a concrete program does when its pass is applied.
    virtual void ApplyGpuProgram() = 0;

    bool IsSupported() const { return !m_NotSupported; }
    int GetKind() const { return m_Kind; }

protected:
    int m_Kind = kGpuProgramUnknown;
    bool m_NotSupported = false;
    bool m_SecondFlag = false;
    int m_Reserved = 0;
};

// A program of an OpenGL device: its source and one GL program per fog mode.
class GpuProgramGL : public GpuProgram
{
public:
    GpuProgramGL() = default;
    const EngineString& GetSource() const { return m_Source; }

protected:
    EngineString m_Source;
    unsigned m_GLPrograms[4] = { 0, 0, 0, 0 };
};
