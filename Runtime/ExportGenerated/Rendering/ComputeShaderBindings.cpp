/*
 * Forwards script calls on compute shaders and compute buffers to the native objects behind them.
 * A shader call resolves the managed object, leaves without effect when there is no native shader,
 * and passes on raw bytes, a texture ID or a buffer handle. A buffer's native object hangs on a
 * field of the managed one: InitBuffer fills it, the queries and copies read it, and DestroyBuffer
 * sends the object to the main thread for deletion. The table near the end ties the managed names
 * to these functions when the start-up runs the registration.
 */
#include "Runtime/ExportGenerated/Rendering/ComputeShaderBindings.h"

#include <algorithm>
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/ExportGenerated/Rendering/ShaderBindings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
FastPropertyName PropertyName(MonoString* name)
{
    // The conversion takes the address of the string reference, here that of the parameter, which
    // lives just as long as this call.
    return FastPropertyName(ScriptingStringToPropertyName(&name));
}

ComputeShader* Self(MonoObject* self)
{
    // Can give null, so the callers test the result before they touch the shader.
    return ScriptingObjectToObjectChecked<ComputeShader>(self);
}

// The native buffer or, when there is none, a pending null reference and null.
ComputeBuffer* Buffer(MonoObject* self)
{
    ComputeBuffer* buffer = GetScriptingComputeBuffer(self);
    if (buffer == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return buffer;
}

// The array's bytes: at most what the script's element size says, never past the array.
size_t ArrayBytes(MonoArray* data, int elementSize)
{
    // Must come first: the element size below is read from the array's own class. For an int[10]
    // (real size 4), an elementSize of 4 or 16 gives 40 bytes and one of 2 gives 20.
    if (data == nullptr || elementSize <= 0)
        return 0;
    const size_t length = GetScriptingArrayLength(data);
    const size_t real = size_t(mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(data))));
    return length * std::min(size_t(elementSize), real);
}

int ComputeShader_FindKernel(MonoObject* self, MonoString* name)
{
    ComputeShader* shader = Self(self);
    // Without a native shader the answer is -1, which cannot be taken for a kernel index.
    return shader != nullptr ? shader->FindKernel(PropertyName(name)) : -1;
}

void ComputeShader_SetFloat(MonoObject* self, MonoString* name, float value)
{
    if (ComputeShader* shader = Self(self))
        shader->SetValue(PropertyName(name), sizeof(value), &value);
}

void ComputeShader_SetInt(MonoObject* self, MonoString* name, int value)
{
    // The four bytes of the int go over as they are, with no conversion to float: SetValue is told
    // a size and an address, not a type.
    if (ComputeShader* shader = Self(self))
        shader->SetValue(PropertyName(name), sizeof(value), &value);
}

void ComputeShader_INTERNAL_CALL_SetVector(MonoObject* self, MonoString* name, const Vector4f* value)
{
    if (ComputeShader* shader = Self(self))
        shader->SetValue(PropertyName(name), sizeof(*value), value);
}

// Float and int arrays: four bytes an element.
void SetValues(MonoObject* self, MonoString* name, MonoArray* values)
{
    ComputeShader* shader = Self(self);
    if (shader == nullptr)
        return;
    const size_t count = GetScriptingArrayLength(values);
    // An empty array has no first element to point at, so the call ends without a change. Three
    // values are passed as 12 bytes, packed one after the other.
    if (count != 0)
        shader->SetValue(PropertyName(name), count * 4, mono_array_addr_with_size(values, 4, 0));
}

void ComputeShader_Internal_SetFloats(MonoObject* self, MonoString* name, MonoArray* values) { SetValues(self, name, values); }
void ComputeShader_Internal_SetInts(MonoObject* self, MonoString* name, MonoArray* values) { SetValues(self, name, values); }

void ComputeShader_SetTexture(MonoObject* self, int kernel, MonoString* name, MonoObject* texture)
{
    ComputeShader* shader = Self(self);
    if (shader == nullptr)
        return;
    // The shader is given the texture's ID, not the object. With no native texture no call is
    // made, so the kernel keeps the binding it had.
    if (Texture* native = ScriptingObjectToObjectChecked<Texture>(texture))
        shader->SetTexture(kernel, PropertyName(name), native->GetTextureID());
}

void ComputeShader_SetBuffer(MonoObject* self, int kernel, MonoString* name, MonoObject* buffer)
{
    ComputeShader* shader = Self(self);
    if (shader == nullptr)
        return;
    // Unlike a missing texture, a missing buffer raises a null reference, through Buffer. What
    // goes to the shader is the bare handle, not the ComputeBuffer itself.
    if (ComputeBuffer* native = Buffer(buffer))
        shader->SetBuffer(kernel, PropertyName(name), native->GetHandle());
}

void ComputeShader_Dispatch(MonoObject* self, int kernel, int x, int y, int z)
{
    if (ComputeShader* shader = Self(self))
        shader->Dispatch(kernel, x, y, z);
}

// Has the plain void* signature the release queue calls. The memory label must stay the one
// InitBuffer allocates with.
void DeleteComputeBuffer(void* buffer)
{
    ComputeBuffer* native = static_cast<ComputeBuffer*>(buffer);
    KESTO_DELETE(native, kMemGfxDevice);
}

void ComputeBuffer_InitBuffer(MonoObject* self, int count, int stride, int type)
{
    // The slot is the address of the managed object's pointer field, so the new buffer is stored
    // straight into that object, which holds it until DestroyBuffer.
    void** slot = GetScriptingComputeBufferSlot(self);
    if (slot == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    *slot = KESTO_NEW(ComputeBuffer, kMemGfxDevice)(count, stride, uint32_t(type));
}

// The finalizer calls this on the collector's thread: the device lets the buffer go on the main
// thread. The managed caller clears the field.
void ComputeBuffer_DestroyBuffer(MonoObject* self)
{
    // Reads the field without Buffer's exception: an object whose field is empty, never filled or
    // already cleared, is passed over quietly.
    if (ComputeBuffer* native = GetScriptingComputeBuffer(self))
        ReleaseOnMainThread(&DeleteComputeBuffer, native);
}

int ComputeBuffer_get_count(MonoObject* self)
{
    ComputeBuffer* buffer = Buffer(self);
    // The 0 is just a return value to go with the pending exception.
    return buffer != nullptr ? buffer->GetCount() : 0;
}

int ComputeBuffer_get_stride(MonoObject* self)
{
    ComputeBuffer* buffer = Buffer(self);
    return buffer != nullptr ? buffer->GetStride() : 0;
}

void ComputeBuffer_InternalSetData(MonoObject* self, MonoArray* data, int elementSize)
{
    // Asked before the array is looked at, so a missing buffer raises its exception even when
    // there is nothing to copy.
    ComputeBuffer* buffer = Buffer(self);
    const size_t bytes = ArrayBytes(data, elementSize);
    // The test on bytes also covers a null array, for which ArrayBytes gives 0, so the address is
    // never taken from null. At index 0 the size argument of 1 makes no difference: the address is
    // that of the first element for each element type.
    if (buffer != nullptr && bytes != 0)
        buffer->SetData(mono_array_addr_with_size(data, 1, 0), bytes);
}

void ComputeBuffer_InternalGetData(MonoObject* self, MonoArray* data, int elementSize)
{
    ComputeBuffer* buffer = Buffer(self);
    const size_t bytes = ArrayBytes(data, elementSize);
    // The same count in the other direction: the buffer writes into the managed array, and
    // ArrayBytes keeps the count within its end.
    if (buffer != nullptr && bytes != 0)
        buffer->GetData(mono_array_addr_with_size(data, 1, 0), bytes);
}

void ComputeBuffer_CopyCount(MonoObject* source, MonoObject* destination, int destinationOffset)
{
    // Raises nothing here: a missing source or destination is handed on as null.
    ComputeBuffer::CopyCount(GetScriptingComputeBuffer(source), GetScriptingComputeBuffer(destination), uint32_t(destinationOffset));
}

bool RegisterComputeShaderBindings()
{
    // The cast to const void* drops the signatures, so the compiler cannot compare them with the
    // managed declarations. When a parameter changes on one side, the other must follow by hand.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.ComputeShader::FindKernel", (const void*)&ComputeShader_FindKernel },
        { "KestoEngine.ComputeShader::SetFloat", (const void*)&ComputeShader_SetFloat },
        { "KestoEngine.ComputeShader::SetInt", (const void*)&ComputeShader_SetInt },
        { "KestoEngine.ComputeShader::INTERNAL_CALL_SetVector", (const void*)&ComputeShader_INTERNAL_CALL_SetVector },
        { "KestoEngine.ComputeShader::Internal_SetFloats", (const void*)&ComputeShader_Internal_SetFloats },
        { "KestoEngine.ComputeShader::Internal_SetInts", (const void*)&ComputeShader_Internal_SetInts },
        { "KestoEngine.ComputeShader::SetTexture", (const void*)&ComputeShader_SetTexture },
        { "KestoEngine.ComputeShader::SetBuffer", (const void*)&ComputeShader_SetBuffer },
        { "KestoEngine.ComputeShader::Dispatch", (const void*)&ComputeShader_Dispatch },
        { "KestoEngine.ComputeBuffer::InitBuffer", (const void*)&ComputeBuffer_InitBuffer },
        { "KestoEngine.ComputeBuffer::DestroyBuffer", (const void*)&ComputeBuffer_DestroyBuffer },
        { "KestoEngine.ComputeBuffer::get_count", (const void*)&ComputeBuffer_get_count },
        { "KestoEngine.ComputeBuffer::get_stride", (const void*)&ComputeBuffer_get_stride },
        { "KestoEngine.ComputeBuffer::InternalSetData", (const void*)&ComputeBuffer_InternalSetData },
        { "KestoEngine.ComputeBuffer::InternalGetData", (const void*)&ComputeBuffer_InternalGetData },
        { "KestoEngine.ComputeBuffer::CopyCount", (const void*)&ComputeBuffer_CopyCount },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddComputeShaderBindingsRegistration()
{
    // Makes a second call harmless: the function goes on the start-up's list one time, however
    // many callers ask for it.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterComputeShaderBindings);
    }
}
