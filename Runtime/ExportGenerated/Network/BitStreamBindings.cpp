/*
 * Lets scripts read and write a network state stream through a managed object that only borrows a
 * native packer. CreateScriptingBitStream makes the object and stores the packer's address in it,
 * every call fetches that address again, and DetachScriptingBitStream clears it, so a script that
 * keeps the object cannot reach a packer that is gone. The same script call serves both
 * directions: the packer knows whether it reads or writes, and on a read the value lands in the
 * caller's variable. The owner of the packer must detach the stream before it destroys the packer.
 */
#include "Runtime/ExportGenerated/Network/BitStreamBindings.h"

#include <cstdint>
#include <string>
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/StatePacker.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// Texts cross as their first 4095 bytes at most (cut before a partial character).
const size_t kLongestText = 4095;

// The packer's address is the stream's first field, "nativeStream".
NativeRecordFieldCache s_StreamField;

// Stores the address only. The packer is not owned, and a previous one is neither freed nor told.
void SetNativeStream(MonoObject* self, StatePacker* packer)
{
    if (void** slot = GetNativeRecordSlot(self, s_StreamField))
        *slot = packer;
}

// The packer of the receiver; raises a null reference with an empty message when it has none.
StatePacker* PackerChecked(MonoObject* self)
{
    StatePacker* packer = GetNativeRecord<StatePacker>(self, s_StreamField);
    if (packer == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return packer;
}

MonoBoolean BitStream_get_isReading(MonoObject* self)
{
    StatePacker* packer = PackerChecked(self);
    // A detached stream answers false here and in get_isWriting, after the exception has been
    // raised.
    return packer != nullptr && packer->IsReading();
}

MonoBoolean BitStream_get_isWriting(MonoObject* self)
{
    StatePacker* packer = PackerChecked(self);
    return packer != nullptr && packer->IsWriting();
}

// One bit carried in an integer, which comes back as 0 or 1 either way.
void BitStream_Serializeb(MonoObject* self, int32_t* value)
{
    StatePacker* packer = PackerChecked(self);
    if (packer == nullptr)
        return;
    // Any non-zero value travels as 1: a script variable of 7 is sent as a set bit and holds 1
    // afterwards, even on a write.
    bool bit = *value != 0;
    packer->SerializeBool(bit);
    *value = bit ? 1 : 0;
}

// The low byte of the character; a read keeps the high byte.
void BitStream_Serializec(MonoObject* self, uint16_t* value)
{
    StatePacker* packer = PackerChecked(self);
    if (packer == nullptr)
        return;
    // With 0x1234 a write sends 0x34. If a read then delivers 0x80, the variable becomes 0x1280;
    // the uint8_t cast below matters, since the signed byte would otherwise widen to 0xFF80 and
    // overwrite the high byte.
    int8_t low = int8_t(*value & 0xFFu);
    packer->SerializeChar(low);
    if (packer->IsReading())
        *value = uint16_t((*value & 0xFF00u) | uint8_t(low));
}

// Writes leave the script's variable alone (a delta stream keeps its previous value inside);
// reads store what arrived.
template<class T, class Serialize>
void SerializeThroughCopy(MonoObject* self, T* value, Serialize serialize)
{
    StatePacker* packer = PackerChecked(self);
    if (packer == nullptr)
        return;
    // The copy starts from the script's value, so a read that leaves its argument alone stores the
    // same value back.
    T copy = *value;
    serialize(*packer, copy);
    if (packer->IsReading())
        *value = copy;
}

void BitStream_Serializes(MonoObject* self, int16_t* value)
{
    SerializeThroughCopy(self, value, [](StatePacker& packer, int16_t& v) { packer.SerializeShort(v); });
}

void BitStream_Serializei(MonoObject* self, int32_t* value)
{
    SerializeThroughCopy(self, value, [](StatePacker& packer, int32_t& v) { packer.SerializeInt(v); });
}

void BitStream_Serializef(MonoObject* self, float* value, float maxDelta)
{
    // The tolerance is captured by value and passed on unchanged; how it is applied is up to the
    // packer.
    SerializeThroughCopy(self, value, [maxDelta](StatePacker& packer, float& v) { packer.SerializeFloat(v, maxDelta); });
}

// Structs rather than bare float pointers, so that SerializeThroughCopy copies all the components;
// with T as float it would copy just the first. They must match the managed vector and quaternion
// in size and order.
struct Floats3 { float v[3]; };
struct Floats4 { float v[4]; };

void BitStream_INTERNAL_CALL_Serializev(MonoObject* self, Floats3* value, float maxDelta)
{
    SerializeThroughCopy(self, value, [maxDelta](StatePacker& packer, Floats3& v) { packer.SerializeVector3(v.v, maxDelta); });
}

void BitStream_INTERNAL_CALL_Serializeq(MonoObject* self, Floats4* value, float maxDelta)
{
    SerializeThroughCopy(self, value, [maxDelta](StatePacker& packer, Floats4& v) { packer.SerializeQuaternion(v.v, maxDelta); });
}

// The managed record has the native one's layout (three 32-bit fields in the same order).
void BitStream_INTERNAL_CALL_Serializen(MonoObject* self, NetworkViewID* value)
{
    SerializeThroughCopy(self, value, [](StatePacker& packer, NetworkViewID& v) { packer.SerializeViewID(v); });
}

void BitStream_Serialize(MonoObject* self, MonoString** value)
{
    StatePacker* packer = PackerChecked(self);
    if (packer == nullptr)
        return;
    // Stays empty for a read, where the packer fills it.
    std::string text;
    if (packer->IsWriting())
    {
        const EngineString converted = ScriptingStringToStdString(*value);
        text.assign(converted.c_str(), converted.size());
        if (text.size() > kLongestText)
        {
            // The byte at the cut is the first one dropped. If it continues a UTF-8 character
            // (10xxxxxx), the cut moves back to that character's lead byte, so the whole character
            // goes. With a two-byte character at offsets 4094 and 4095, the cut moves from 4095 to
            // 4094.
            size_t cut = kLongestText;
            while (cut > 0 && (uint8_t(text[cut]) & 0xC0u) == 0x80u)
                --cut;
            text.resize(cut);
        }
        packer->SerializeString(text);
        // A write ends here, without touching the script's string.
        return;
    }
    packer->SerializeString(text);
    // The length is passed along so that a zero byte in the text does not end it. The variable
    // holds a managed reference, hence the barrier store.
    mono_gc_wbarrier_generic_store(value, reinterpret_cast<MonoObject*>(CreateScriptingStringWithLength(text.data(), text.size())));
}

bool RegisterBitStreamBindings()
{
    // The signatures are lost in the casts, so each function has to match its managed declaration
    // by hand.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.BitStream::get_isReading", (const void*)&BitStream_get_isReading },
        { "KestoEngine.BitStream::get_isWriting", (const void*)&BitStream_get_isWriting },
        { "KestoEngine.BitStream::Serializeb", (const void*)&BitStream_Serializeb },
        { "KestoEngine.BitStream::Serializec", (const void*)&BitStream_Serializec },
        { "KestoEngine.BitStream::Serializes", (const void*)&BitStream_Serializes },
        { "KestoEngine.BitStream::Serializei", (const void*)&BitStream_Serializei },
        { "KestoEngine.BitStream::Serializef", (const void*)&BitStream_Serializef },
        { "KestoEngine.BitStream::INTERNAL_CALL_Serializeq", (const void*)&BitStream_INTERNAL_CALL_Serializeq },
        { "KestoEngine.BitStream::INTERNAL_CALL_Serializev", (const void*)&BitStream_INTERNAL_CALL_Serializev },
        { "KestoEngine.BitStream::INTERNAL_CALL_Serializen", (const void*)&BitStream_INTERNAL_CALL_Serializen },
        { "KestoEngine.BitStream::Serialize", (const void*)&BitStream_Serialize },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddBitStreamBindingsRegistration()
{
    static bool s_Added = false;
    // Later calls do nothing, so the entries are not registered twice.
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterBitStreamBindings);
    }
}

ScriptingObjectPtr CreateScriptingBitStream(StatePacker& packer)
{
    // The class is looked up on each call, so no class pointer is kept here between streams.
    MonoClass* klass = GetCommonScriptingClasses().bitStream;
    if (klass == nullptr)
        return nullptr;
    MonoObject* stream = mono_object_new(mono_domain_get(), klass);
    if (stream == nullptr)
        return nullptr;
    // The managed constructor runs before the address is stored, so it cannot reset the field
    // afterwards.
    mono_runtime_object_init(stream);
    SetNativeStream(stream, &packer);
    return stream;
}

void DetachScriptingBitStream(ScriptingObjectPtr stream)
{
    // The managed object stays valid; only its link to the packer is cut.
    SetNativeStream(stream, nullptr);
}
