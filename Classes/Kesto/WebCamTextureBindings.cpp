/*
 * Implements the native side of the script class KestoEngine.WebCamTexture as a table of internal
 * calls. Start-up queues RegisterWebCamTextureBindings, which later binds managed method names to
 * the functions here. Apart from creation and the device list, the calls turn their wrapper into
 * the engine texture through Self and hand the work to it, falling back to a zero, false or null
 * result when there is no texture. The pixel readers share one view of the texture's BGRA frame
 * buffer and copy out of it into managed colours.
 */
#include "Classes/Kesto/WebCamTextureBindings.h"

#include <cstdint>
#include <cstring>
#include <vector>
#include "Classes/Kesto/CameraCapture.h"
#include "Classes/Kesto/WebCamTexture.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
typedef Kesto::WebCamTexture CamTexture;

// The camera texture behind the wrapper; null (after raising) for a null, destroyed or foreign
// object. The caller returns at once on null.
CamTexture* Self(MonoObject* self)
{
    CamTexture* texture = ScriptingObjectToObject<CamTexture>(self);
    if (texture == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return texture;
}

void WebCamTexture_Internal_CreateWebCamTexture(MonoObject* self, MonoString* device, int width, int height, int fps)
{
    // Self cannot be used here: the wrapper has no engine texture behind it until
    // AttachScriptingObject below, so just the wrapper itself is tested.
    if (self == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    CamTexture* texture = CamTexture::Create();
    // When no texture could be made, the wrapper is left unattached and nothing is raised from
    // here.
    if (texture == nullptr)
        return;
    texture->Reset();
    // The link to the wrapper comes first, because the later calls find the texture through it.
    AttachScriptingObject(self, texture);
    texture->AwakeAfterLoad(4);
    // The constructor call carries a whole number of frames per second, so a rate such as 29.97
    // can be asked for only through the requestedFPS property, which takes a float.
    texture->SetRequestedFPS((float)fps);
    texture->SetRequestedWidth(width);
    texture->SetRequestedHeight(height);
    // A null script string becomes an empty name, which get_deviceName treats as "no camera
    // chosen".
    texture->SetDevice(device != nullptr ? ToStdString(ScriptingStringToStdString(device)) : std::string());
}

void WebCamTexture_INTERNAL_CALL_Play(MonoObject* self)
{
    if (CamTexture* texture = Self(self))
        texture->Play();
}

void WebCamTexture_INTERNAL_CALL_Pause(MonoObject* self)
{
    if (CamTexture* texture = Self(self))
        texture->Pause();
}

void WebCamTexture_INTERNAL_CALL_Stop(MonoObject* self)
{
    if (CamTexture* texture = Self(self))
        texture->Stop();
}

MonoBoolean WebCamTexture_get_isPlaying(MonoObject* self)
{
    CamTexture* texture = Self(self);
    // The null test must come first: it short-circuits the call on a missing texture. The other
    // boolean getters are built the same way.
    return texture != nullptr && texture->IsPlaying();
}

MonoString* WebCamTexture_get_deviceName(MonoObject* self)
{
    CamTexture* texture = Self(self);
    if (texture == nullptr)
        return nullptr;
    // A name that was set is returned as it stands, without checking that such a camera is
    // present.
    if (!texture->GetDevice().empty())
        return CreateScriptingStringOrEmpty(texture->GetDevice().c_str());
    // With no name set, the first listed camera is reported, or a fixed text when the list is
    // empty. The answer is not stored, so it can change as cameras come and go.
    std::vector<WebCamDevice> devices;
    GetWebCamDevices(devices);
    return CreateScriptingStringOrEmpty(devices.empty() ? "no camera available." : devices[0].name.c_str());
}

void WebCamTexture_set_deviceName(MonoObject* self, MonoString* name)
{
    // As at creation, null clears the choice and does not raise.
    if (CamTexture* texture = Self(self))
        texture->SetDevice(name != nullptr ? ToStdString(ScriptingStringToStdString(name)) : std::string());
}

float WebCamTexture_get_requestedFPS(MonoObject* self)
{
    CamTexture* texture = Self(self);
    return texture != nullptr ? texture->GetRequestedFPS() : 0.0f;
}

void WebCamTexture_set_requestedFPS(MonoObject* self, float fps)
{
    if (CamTexture* texture = Self(self))
        texture->SetRequestedFPS(fps);
}

int WebCamTexture_get_requestedWidth(MonoObject* self)
{
    CamTexture* texture = Self(self);
    return texture != nullptr ? texture->GetRequestedWidth() : 0;
}

void WebCamTexture_set_requestedWidth(MonoObject* self, int width)
{
    if (CamTexture* texture = Self(self))
        texture->SetRequestedWidth(width);
}

int WebCamTexture_get_requestedHeight(MonoObject* self)
{
    CamTexture* texture = Self(self);
    return texture != nullptr ? texture->GetRequestedHeight() : 0;
}

void WebCamTexture_set_requestedHeight(MonoObject* self, int height)
{
    if (CamTexture* texture = Self(self))
        texture->SetRequestedHeight(height);
}

MonoBoolean WebCamTexture_get_isReadable(MonoObject* self)
{
    CamTexture* texture = Self(self);
    return texture != nullptr && texture->IsReadable();
}

void WebCamTexture_MarkNonReadable(MonoObject* self)
{
    // One-way for scripts: the table below has no call that makes the texture readable again. The
    // state does not change while the texture is playing, so this has to come before Play or after
    // Stop.
    if (CamTexture* texture = Self(self))
        texture->SetReadable(false);
}

// An engine value class: the one the bridge keeps, else looked up in the engine assembly.
MonoClass* EngineClass(MonoClass* kept, const char* name)
{
    // A class the bridge already holds saves the look-up by name. Callers with none to offer pass
    // null and pay for the search on each call.
    if (kept != nullptr)
        return kept;
    MonoImage* image = GetMonoManager().GetEngineImage();
    return image != nullptr ? mono_class_from_name(image, "KestoEngine", name) : nullptr;
}

// The managed record's field offsets, taken from its class (64-bit layout).
MonoArray* NewDeviceArray(const std::vector<WebCamDevice>& devices)
{
    // Both fields are looked up by name, so renaming either one in the managed struct ends in the
    // error below and a null array, not in writes to a wrong offset.
    MonoClass* klass = EngineClass(nullptr, "WebCamDevice");
    MonoClassField* nameField = klass != nullptr ? mono_class_get_field_from_name(klass, "m_Name") : nullptr;
    MonoClassField* flagsField = klass != nullptr ? mono_class_get_field_from_name(klass, "m_Flags") : nullptr;
    if (nameField == nullptr || flagsField == nullptr)
    {
        ErrorString("KestoEngine.WebCamDevice is missing from the engine assembly");
        return nullptr;
    }
    // Mono counts a value type's field offsets from the start of its boxed form, object header
    // included, while array elements are stored unboxed. With a 16-byte header, fields at 16 and
    // 24 lie at 0 and 8 within an element.
    const size_t header = sizeof(MonoObject);
    const size_t nameOffset = (size_t)mono_field_get_offset(nameField) - header;
    const size_t flagsOffset = (size_t)mono_field_get_offset(flagsField) - header;
    uint32_t alignment = 0;
    // The unboxed size is the distance between elements; the alignment is asked for but not used.
    const size_t size = (size_t)mono_class_value_size(klass, &alignment);
    // An empty device list gives an array of length 0, not null.
    MonoArray* array = mono_array_new(mono_domain_get(), klass, devices.size());
    for (size_t i = 0; array != nullptr && i < devices.size(); ++i)
    {
        // The new array is zeroed: the flags go in as plain bytes, the name through the barrier
        // straight into the element (never parked in native memory, which the collector skips).
        MonoString* name = CreateScriptingStringOrEmpty(devices[i].name.c_str());
        // The element's address is taken after the string has been created, so no allocation comes
        // between finding the address and storing through it.
        char* element = mono_array_addr_with_size(array, (int)size, i);
        // Bit 0 marks a front-facing camera: 1 for front, 0 otherwise.
        int32_t flags = devices[i].isFrontFacing ? 1 : 0;
        std::memcpy(element + flagsOffset, &flags, sizeof(flags));
        mono_gc_wbarrier_generic_store(element + nameOffset, (MonoObject*)name);
    }
    return array;
}

MonoArray* WebCamTexture_get_devices()
{
    // The cameras are listed afresh on each call, so a script that reads the property in a loop
    // repeats the enumeration and gets a new array each time.
    std::vector<WebCamDevice> devices;
    GetWebCamDevices(devices);
    return NewDeviceArray(devices);
}

// The frame buffer is readable: the capture runs and the texture keeps its pixels.
bool CanReadPixels(CamTexture& texture)
{
    // Running is tested before readable, so a stopped texture that is also non-readable reports
    // the first message alone.
    if (!texture.IsCapturing())
    {
        ErrorString("Cannot get pixels when webcam is not running");
        return false;
    }
    if (!texture.IsReadable())
    {
        ErrorString("Cannot get pixels when webcam is non-readable");
        return false;
    }
    return true;
}

// The frame buffer as an image of the capture's format: rows of the padded width, whose last
// column and row are padding inside the buffer.
struct Frame
{
    // Borrowed from the texture, not copied or owned. Stopping the capture drops the buffer, so a
    // Frame must not be kept beyond the call that made it.
    const uint8_t* pixels;
    int width, height;
};

Frame FrameOf(CamTexture& texture)
{
    // The padded sizes describe the memory layout. For a picture 100 pixels wide in rows of 128,
    // pixel (0, 1) starts at byte 128 * 4 = 512; the picture's own width would give 400 and skew
    // every row after the first.
    return Frame { reinterpret_cast<const uint8_t*>(texture.GetImageBuffer()), texture.GetPaddedWidth(), texture.GetPaddedHeight() };
}

// The stored pixels have 8-bit channels, while the managed Color that GetPixel returns holds
// floats.
ColorRGBA ToFloatColor(const ColorRGBA32& c) { return c.ToColorRGBA(); }

ColorRGBA WebCamTexture_GetPixel(MonoObject* self, int x, int y)
{
    CamTexture* texture = Self(self);
    // Failures give transparent black, which a script cannot tell from a pixel of that colour
    // except by the logged error.
    if (texture == nullptr || !CanReadPixels(*texture))
        return ColorRGBA(0, 0, 0, 0);
    const Frame frame = FrameOf(*texture);
    if (frame.pixels == nullptr)
        return ColorRGBA(0, 0, 0, 0);
    // Outside the frame the coordinates come back in by the wrap mode, over the picture's size.
    const int wrap = texture->GetWrapMode() == kTexWrapClamp ? 1 : 0;
    // Wrapping over the padded width would let a coordinate land in the padding: with 100 picture
    // columns in rows of 128, x = 110 would count as inside.
    const int px = WrapPixelCoordinate(x, texture->GetDataWidth(), wrap);
    const int py = WrapPixelCoordinate(y, texture->GetDataHeight(), wrap);
    ColorRGBA32 pixel;
    // Here the padded sizes are right again, since they locate the row in memory; px and py have
    // already been brought into the picture.
    GetImagePixel(pixel, frame.pixels, frame.width, frame.height, kTexFormatBGRA32, wrap, px, py);
    return ToFloatColor(pixel);
}

// A negative block size counts as 0; a block whose element count does not fit an array is
// refused. Neither raises: the caller gets an empty array.
MonoArray* WebCamTexture_GetPixels(MonoObject* self, int x, int y, int blockWidth, int blockHeight)
{
    CamTexture* texture = Self(self);
    if (texture == nullptr)
        return nullptr;
    // Resolved before the size checks because the refusals below also need the class, for their
    // empty arrays.
    MonoClass* colorClass = EngineClass(GetCommonScriptingClasses().color, "Color");
    // This must precede the multiplication: cast to an unsigned 64-bit value, -1 would become an
    // enormous count.
    if (blockWidth < 0 || blockHeight < 0)
    {
        ErrorString("WebCamTexture.GetPixels: the block width and height must not be negative");
        return mono_array_new(mono_domain_get(), colorClass, 0);
    }
    // Two non-negative ints multiplied in 64 bits cannot overflow, whereas in 32 bits 65536 *
    // 65536 would come out as 0 and pass the limit.
    const uint64_t count = (uint64_t)blockWidth * (uint64_t)blockHeight;
    // The limit is on bytes, not elements. With a 16-byte colour it is 134217727 elements, so
    // 11585 x 11585 (134212225) passes and 11586 x 11586 (134235396) is refused.
    if (count > (uint64_t)INT32_MAX / sizeof(ColorRGBA))
    {
        ErrorString("WebCamTexture.GetPixels: the block is too large");
        return mono_array_new(mono_domain_get(), colorClass, 0);
    }
    MonoArray* array = mono_array_new(mono_domain_get(), colorClass, (uintptr_t)count);
    // From here on the array has its full size. If the pixels cannot be read it is returned
    // zeroed, so the script still gets blockWidth * blockHeight elements.
    if (array == nullptr || count == 0 || !CanReadPixels(*texture))
        return array;
    const Frame frame = FrameOf(*texture);
    // Unlike GetPixel, x and y are passed on unwrapped, and the block is written straight into the
    // managed array.
    if (frame.pixels != nullptr)
        GetImagePixelBlock(frame.pixels, frame.width, frame.height, kTexFormatBGRA32, x, y, blockWidth, blockHeight,
            (ColorRGBA*)mono_array_addr_with_size(array, sizeof(ColorRGBA), 0));
    return array;
}

MonoArray* WebCamTexture_GetPixels32(MonoObject* self, MonoArray* colors)
{
    CamTexture* texture = Self(self);
    if (texture == nullptr)
        return nullptr;
    // The result has the picture's size without padding, so the script can index it as y * width +
    // x.
    const int w = texture->GetDataWidth();
    const int h = texture->GetDataHeight();
    const uint64_t count = (uint64_t)w * (uint64_t)h;
    // Passing an array of the right length lets a script reuse it from frame to frame without a
    // new allocation.
    if (colors == nullptr)
        colors = mono_array_new(mono_domain_get(), EngineClass(GetCommonScriptingClasses().color32, "Color32"), (uintptr_t)count);
    else if ((uint64_t)mono_array_length(colors) != count)
    {
        char message[160];
        // For a 4 x 2 picture and an array of 6 the message ends "but 6 != 4 * 2". The buffer size
        // bounds the text.
        snprintf(message, sizeof(message), "Input color array length needs to match width * height, but %d != %d * %d",
            (int)mono_array_length(colors), w, h);
        ErrorString(message);
        return nullptr;
    }
    if (colors == nullptr || count == 0)
        return colors;
    const Frame frame = FrameOf(*texture);
    // The conversion reads h rows of w pixels, so the buffer must cover at least that much. A
    // missing buffer takes the same path, and the array is returned without being written.
    if (frame.pixels == nullptr || frame.width < w || frame.height < h)
    {
        ErrorString("Buffer is too small to get image data");
        return colors;
    }
    ConvertWebCamFrameToColor32(frame.pixels, frame.width, w, h, (ColorRGBA32*)mono_array_addr_with_size(colors, sizeof(ColorRGBA32), 0));
    return colors;
}

int WebCamTexture_get_videoRotationAngle(MonoObject* self)
{
    CamTexture* texture = Self(self);
    return texture != nullptr ? texture->GetVideoRotationAngle() : 0;
}

MonoBoolean WebCamTexture_get_videoVerticallyMirrored(MonoObject* self)
{
    CamTexture* texture = Self(self);
    return texture != nullptr && texture->IsVideoVerticallyMirrored();
}

// The frame's video-texture step showed a new camera frame.
MonoBoolean WebCamTexture_get_didUpdateThisFrame(MonoObject* self)
{
    CamTexture* texture = Self(self);
    return texture != nullptr && texture->DidUpdateThisFrame();
}
} // namespace

// Wraps both buffers as images without copying and lets the blit reorder the channels. The output
// is tightly packed while the source keeps its row stride: for width 2 and rowPixels 4, the second
// row is read from byte 16 and written at byte 8. The caller guarantees room for width * height
// colours. The const_cast is there because ImageReference takes a writable pointer; the frame is
// only the source.
void ConvertWebCamFrameToColor32(const uint8_t* frame, int rowPixels, int width, int height, ColorRGBA32* out)
{
    ImageReference to(width, height, width * 4, kTexFormatRGBA32, out);
    to.BlitImage(ImageReference(width, height, rowPixels * 4, kTexFormatBGRA32, const_cast<uint8_t*>(frame)));
}

bool RegisterWebCamTextureBindings()
{
    struct Entry { const char* name; const void* function; };
    // The names are the link to the managed declarations. The casts to const void* drop the
    // signatures, so the compiler cannot notice a mismatch: change a function's parameters here
    // and its managed declaration together.
    static const Entry kEntries[] = {
        { "KestoEngine.WebCamTexture::Internal_CreateWebCamTexture", (const void*)&WebCamTexture_Internal_CreateWebCamTexture },
        { "KestoEngine.WebCamTexture::INTERNAL_CALL_Play", (const void*)&WebCamTexture_INTERNAL_CALL_Play },
        { "KestoEngine.WebCamTexture::INTERNAL_CALL_Pause", (const void*)&WebCamTexture_INTERNAL_CALL_Pause },
        { "KestoEngine.WebCamTexture::INTERNAL_CALL_Stop", (const void*)&WebCamTexture_INTERNAL_CALL_Stop },
        { "KestoEngine.WebCamTexture::get_isPlaying", (const void*)&WebCamTexture_get_isPlaying },
        { "KestoEngine.WebCamTexture::get_deviceName", (const void*)&WebCamTexture_get_deviceName },
        { "KestoEngine.WebCamTexture::set_deviceName", (const void*)&WebCamTexture_set_deviceName },
        { "KestoEngine.WebCamTexture::get_requestedFPS", (const void*)&WebCamTexture_get_requestedFPS },
        { "KestoEngine.WebCamTexture::set_requestedFPS", (const void*)&WebCamTexture_set_requestedFPS },
        { "KestoEngine.WebCamTexture::get_requestedWidth", (const void*)&WebCamTexture_get_requestedWidth },
        { "KestoEngine.WebCamTexture::set_requestedWidth", (const void*)&WebCamTexture_set_requestedWidth },
        { "KestoEngine.WebCamTexture::get_requestedHeight", (const void*)&WebCamTexture_get_requestedHeight },
        { "KestoEngine.WebCamTexture::set_requestedHeight", (const void*)&WebCamTexture_set_requestedHeight },
        { "KestoEngine.WebCamTexture::get_isReadable", (const void*)&WebCamTexture_get_isReadable },
        { "KestoEngine.WebCamTexture::MarkNonReadable", (const void*)&WebCamTexture_MarkNonReadable },
        { "KestoEngine.WebCamTexture::get_devices", (const void*)&WebCamTexture_get_devices },
        { "KestoEngine.WebCamTexture::GetPixel", (const void*)&WebCamTexture_GetPixel },
        { "KestoEngine.WebCamTexture::GetPixels", (const void*)&WebCamTexture_GetPixels },
        { "KestoEngine.WebCamTexture::GetPixels32", (const void*)&WebCamTexture_GetPixels32 },
        { "KestoEngine.WebCamTexture::get_videoRotationAngle", (const void*)&WebCamTexture_get_videoRotationAngle },
        { "KestoEngine.WebCamTexture::get_videoVerticallyMirrored", (const void*)&WebCamTexture_get_videoVerticallyMirrored },
        { "KestoEngine.WebCamTexture::get_didUpdateThisFrame", (const void*)&WebCamTexture_get_didUpdateThisFrame },
    };
    bool ok = true;
    // The registration stands to the left of &&, so one failure does not keep the remaining
    // entries from being registered.
    for (const Entry& entry : kEntries)
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    return ok;
}

// Queues the registration and registers nothing itself. Repeated calls are harmless because the
// flag lets just the first one through.
void AddWebCamTextureBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        AddInternalCallRegistration(RegisterWebCamTextureBindings);
    }
    s_Added = true;
}
