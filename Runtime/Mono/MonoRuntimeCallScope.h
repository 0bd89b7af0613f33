#pragma once

#include "Runtime/Mono/MonoIncludes.h"

// Holds the calling thread in the runtime's GC-unsafe state for the scope's life.
//
// An attached embedder thread rests in the GC-safe state between runtime calls, and most
// embedding calls switch to the unsafe state on their own. Some do not (class lookups by token,
// static field reads, field and method enumeration, custom attributes): should one of them find
// a runtime lock taken by another thread (the finalizer thread after a collection, say), the
// runtime aborts the process, since a thread in the safe state cannot enter it again to wait.
// Wrap runs of such calls in this scope. Nesting is allowed; inside a collector event the
// thread is already in the unsafe state and the scope changes nothing.
class MonoRuntimeCallScope
{
public:
    MonoRuntimeCallScope() : m_StackData(nullptr), m_Cookie(mono_threads_enter_gc_unsafe_region(&m_StackData)) {}
    ~MonoRuntimeCallScope() { mono_threads_exit_gc_unsafe_region(m_Cookie, &m_StackData); }

    MonoRuntimeCallScope(const MonoRuntimeCallScope&) = delete;
    MonoRuntimeCallScope& operator=(const MonoRuntimeCallScope&) = delete;

private:
    void* m_StackData;
    void* m_Cookie;
};
