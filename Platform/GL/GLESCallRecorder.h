#pragma once

#include "Platform/GL/GLESFunctions.h"
#include <map>
#include <string>
#include <vector>

namespace PlatformGL
{
    struct GLES1Functions;

    // One call that went through the table: its name, its numeric arguments in order (pointers
    // as 0) and the text of its string arguments.
    struct RecordedGLCall
    {
        std::string name;
        std::vector<double> args;
        std::string text;
    };

    // "glEnable(3042)\n".
    std::string DescribeGLCall(const RecordedGLCall& call);

    // Puts itself in front of g_GLES2 and g_GLES1 while it lives: each call is recorded, then forwarded to the
    // table installed before (normally the driver), or, when not forwarding, answered with zeros.
    // glGetString and glGetIntegerv answer from the fakes set here first. One at a time.
    class GLESCallRecorder
    {
    public:
        explicit GLESCallRecorder(bool forward = true);
        ~GLESCallRecorder();
        GLESCallRecorder(const GLESCallRecorder&) = delete;
        GLESCallRecorder& operator=(const GLESCallRecorder&) = delete;

        const std::vector<RecordedGLCall>& Calls() const { return m_Calls; }
        void Clear() { m_Calls.clear(); }
        int Count(const char* name) const;
        // One call a line: "glEnable(3042)".
        std::string Describe() const;

        // glGetString(name) answers value (null: the query fails).
        void FakeString(GLenum name, const char* value);
        // glGetIntegerv(pname) writes value.
        void FakeInteger(GLenum pname, int value);
        // glCheckFramebufferStatus and its OES twin answer status.
        void FakeFramebufferStatus(GLenum status);

        // For the wrappers.
        static GLESCallRecorder* Active() { return s_Active; }
        RecordedGLCall& Record(int index);
        bool IsForwarding() const { return m_Forward; }
        const GLES2Functions& Next() const { return m_Next; }
        const GLES1Functions& Next1() const { return *m_Next1; }
        bool FindString(GLenum name, const char*& value) const;
        bool FindInteger(GLenum pname, int& value) const;
        bool FindFramebufferStatus(GLenum& status) const;

    private:
        static GLESCallRecorder* s_Active;
        bool m_Forward;
        GLES2Functions m_Next;
        GLES1Functions* m_Next1;
        std::vector<RecordedGLCall> m_Calls;
        std::map<GLenum, std::string> m_Strings;
        std::map<GLenum, bool> m_NullStrings;
        std::map<GLenum, int> m_Integers;
        bool m_HasStatus = false;
        GLenum m_Status = 0;
    };
}
