/*
 * Records OpenGL ES calls by replacing the entries of g_GLES2 and g_GLES1 for as long as a
 * GLESCallRecorder lives. Each replacement is a plain function that finds the recorder through
 * s_Active, appends a RecordedGLCall with name and arguments, and then forwards to the saved table
 * or returns a default. Four query functions look for a faked answer first. The wrappers do not
 * test s_Active for null, so the tables may hold them only while the recorder exists; the
 * destructor restores both tables.
 */
#include "Platform/GL/GLESCallRecorder.h"
#include "Platform/GL/GLES1Functions.h"
#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace PlatformGL
{
GLESCallRecorder* GLESCallRecorder::s_Active = nullptr;

namespace
{
    enum
    {
#define KESTO_GLES2_INDEX(ret, name, params, args) kIndex_##name,
        KESTO_GLES2_FUNCTIONS(KESTO_GLES2_INDEX)
#undef KESTO_GLES2_INDEX
        kGLES2Count,
    };
    // These start again at 0; kGLES2Count is added wherever one is recorded, so a single index
    // covers both tables.
    enum
    {
#define KESTO_GLES1_INDEX(ret, name, params, args) kIndex1_##name,
        KESTO_GLES1_FUNCTIONS(KESTO_GLES1_INDEX)
#undef KESTO_GLES1_INDEX
    };

    template<class Table>
    const Table& NextOf(const GLESCallRecorder& recorder);
    template<>
    const GLES2Functions& NextOf<GLES2Functions>(const GLESCallRecorder& recorder) { return recorder.Next(); }
    template<>
    const GLES1Functions& NextOf<GLES1Functions>(const GLESCallRecorder& recorder) { return recorder.Next1(); }

    template<class T>
    void Put(RecordedGLCall& call, T value)
    {
        // Pointers are recorded as 0, which keeps the argument positions without storing addresses
        // that differ between runs. The constexpr test also keeps the conversion to double from
        // being compiled for pointers, where it would be an error.
        if constexpr (std::is_pointer_v<T>)
        {
            if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>)
                if (value != nullptr)
                    call.text += value;
            call.args.push_back(0.0);
        }
        else
            call.args.push_back(double(value));
    }

    template<class Table, auto Member, int Index, class F>
    struct Wrap;

    // The specialisation takes the function pointer type apart into return and argument types.
    // Since Member and Index are template arguments, each table entry gets its own stateless
    // function, as a GL function pointer cannot carry data.
    template<class Table, auto Member, int Index, class R, class... A>
    struct Wrap<Table, Member, Index, R (GL_APIENTRY*)(A...)>
    {
        static R GL_APIENTRY Call(A... a)
        {
            GLESCallRecorder& recorder = *GLESCallRecorder::Active();
            RecordedGLCall& call = recorder.Record(Index);
            (Put(call, a), ...);
            // Without forwarding, output parameters stay untouched and an integer result is 0.
            if (recorder.IsForwarding())
                return (NextOf<Table>(recorder).*Member)(a...);
            if constexpr (!std::is_void_v<R>)
                return R();
        }
    };

    const GLubyte* GL_APIENTRY FakeGetString(GLenum name)
    {
        GLESCallRecorder& recorder = *GLESCallRecorder::Active();
        Put(recorder.Record(kIndex_GetString), name);
        const char* value = nullptr;
        // value may be null here: a string faked as null is an answer too, and is not forwarded.
        if (recorder.FindString(name, value))
            return (const GLubyte*)value;
        return recorder.IsForwarding() ? recorder.Next().GetString(name) : nullptr;
    }

    void GL_APIENTRY FakeGetIntegerv(GLenum pname, GLint* data)
    {
        GLESCallRecorder& recorder = *GLESCallRecorder::Active();
        Put(recorder.Record(kIndex_GetIntegerv), pname);
        int value = 0;
        if (recorder.FindInteger(pname, value))
        {
            if (data != nullptr)
                *data = value;
            return;
        }
        if (recorder.IsForwarding())
            recorder.Next().GetIntegerv(pname, data);
    }

    GLenum GL_APIENTRY FakeCheckFramebufferStatus(GLenum target)
    {
        GLESCallRecorder& recorder = *GLESCallRecorder::Active();
        Put(recorder.Record(kIndex_CheckFramebufferStatus), target);
        GLenum status = 0;
        if (recorder.FindFramebufferStatus(status))
            return status;
        // With neither a fake nor forwarding, the framebuffer counts as complete, so code that
        // checks it goes on.
        return recorder.IsForwarding() ? recorder.Next().CheckFramebufferStatus(target) : GL_FRAMEBUFFER_COMPLETE;
    }

    GLenum GL_APIENTRY FakeCheckFramebufferStatusOES(GLenum target)
    {
        GLESCallRecorder& recorder = *GLESCallRecorder::Active();
        Put(recorder.Record(kGLES2Count + kIndex1_CheckFramebufferStatusOES), target);
        GLenum status = 0;
        if (recorder.FindFramebufferStatus(status))
            return status;
        return recorder.IsForwarding() ? recorder.Next1().CheckFramebufferStatusOES(target) : GL_FRAMEBUFFER_COMPLETE_OES;
    }
}

GLESCallRecorder::GLESCallRecorder(bool forward)
    : m_Forward(forward), m_Next(g_GLES2), m_Next1(new GLES1Functions(g_GLES1))
{
    s_Active = this;
#define KESTO_GLES2_WRAP(ret, name, params, args) \
    g_GLES2.name = &Wrap<GLES2Functions, &GLES2Functions::name, kIndex_##name, decltype(GLES2Functions::name)>::Call;
    KESTO_GLES2_FUNCTIONS(KESTO_GLES2_WRAP)
#undef KESTO_GLES2_WRAP
#define KESTO_GLES1_WRAP(ret, name, params, args) \
    g_GLES1.name = &Wrap<GLES1Functions, &GLES1Functions::name, kGLES2Count + kIndex1_##name, \
        decltype(GLES1Functions::name)>::Call;
    KESTO_GLES1_FUNCTIONS(KESTO_GLES1_WRAP)
#undef KESTO_GLES1_WRAP
    g_GLES1.CheckFramebufferStatusOES = &FakeCheckFramebufferStatusOES;
    // Must follow the wrap macros, which would otherwise overwrite these entries with generic
    // wrappers.
    g_GLES2.GetString = &FakeGetString;
    g_GLES2.GetIntegerv = &FakeGetIntegerv;
    g_GLES2.CheckFramebufferStatus = &FakeCheckFramebufferStatus;
}

GLESCallRecorder::~GLESCallRecorder()
{
    g_GLES2 = m_Next;
    g_GLES1 = *m_Next1;
    delete m_Next1;
    s_Active = nullptr;
}

RecordedGLCall& GLESCallRecorder::Record(int index)
{
    m_Calls.push_back(RecordedGLCall());
    // Index kGLES2Count is the first ES 1.1 name. The returned reference points into m_Calls, so
    // callers fill it before recording again.
    m_Calls.back().name = index < kGLES2Count ? GetGLES2FunctionName(index) : GetGLES1FunctionName(index - kGLES2Count);
    return m_Calls.back();
}

int GLESCallRecorder::Count(const char* name) const
{
    int count = 0;
    for (const RecordedGLCall& call : m_Calls)
        count += call.name == name ? 1 : 0;
    return count;
}

std::string DescribeGLCall(const RecordedGLCall& call)
{
    std::string text = call.name + "(";
    for (size_t i = 0; i < call.args.size(); ++i)
    {
        char number[32];
        // %g keeps six significant digits, so 1234567 prints as 1.23457e+06; a whole call reads
        // like glColor4f(1, 0.5, 0, 1).
        snprintf(number, sizeof(number), "%s%g", i == 0 ? "" : ", ", call.args[i]);
        text += number;
    }
    return text + ")\n";
}

std::string GLESCallRecorder::Describe() const
{
    std::string text;
    for (const RecordedGLCall& call : m_Calls)
        text += DescribeGLCall(call);
    return text;
}

void GLESCallRecorder::FakeString(GLenum name, const char* value)
{
    if (value == nullptr)
    {
        // A null is kept apart, because a missing entry in m_Strings means not faked. Each branch
        // clears the other's entry, so the last call for a name wins.
        m_NullStrings[name] = true;
        m_Strings.erase(name);
        return;
    }
    m_NullStrings.erase(name);
    m_Strings[name] = value;
}

void GLESCallRecorder::FakeInteger(GLenum pname, int value) { m_Integers[pname] = value; }

void GLESCallRecorder::FakeFramebufferStatus(GLenum status)
{
    m_HasStatus = true;
    m_Status = status;
}

bool GLESCallRecorder::FindString(GLenum name, const char*& value) const
{
    if (m_NullStrings.count(name) != 0)
    {
        value = nullptr;
        return true;
    }
    auto it = m_Strings.find(name);
    if (it == m_Strings.end())
        return false;
    // Points into m_Strings, so it is valid until that name is faked again or the recorder goes.
    value = it->second.c_str();
    return true;
}

bool GLESCallRecorder::FindInteger(GLenum pname, int& value) const
{
    auto it = m_Integers.find(pname);
    if (it == m_Integers.end())
        return false;
    value = it->second;
    return true;
}

// One faked status answers both the ES 2.0 and the OES query. status is written even when the
// result is false, and the callers then ignore it.
bool GLESCallRecorder::FindFramebufferStatus(GLenum& status) const
{
    status = m_Status;
    return m_HasStatus;
}
}
