#pragma once

// The embedding interface of the runtime, with the few exported calls its headers leave out.
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/threads.h>

#include <cstdint>

extern "C"
{
    // Exported by the runtime library but absent from its public headers.
    void mono_set_defaults(int verbose_level, uint32_t opts);
    uint32_t mono_parse_default_optimizations(const char* p);
    void* mono_threads_enter_gc_unsafe_region(void** stackdata);
    void mono_threads_exit_gc_unsafe_region(void* cookie, void** stackdata);
    void* mono_threads_enter_gc_safe_region_unbalanced(void** stackdata);
    void mono_threads_exit_gc_safe_region_unbalanced(void* cookie, void** stackdata);
    // Takes the calling thread off the runtime's thread list (mono_thread_detach leaves it there).
    void mono_thread_info_detach(void);
    // The start of a class's static storage in the current domain, which never moves.
    void* mono_vtable_get_static_field_data(MonoVTable* vtable);
}
