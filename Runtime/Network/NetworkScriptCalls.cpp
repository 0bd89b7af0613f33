/*
 * Carries remote calls and observed state between network bit streams and Mono script methods.
 * When sending, PackRemoteCallArguments checks the supplied objects against each matching method
 * and writes them once. On arrival, InvokeRemoteCall rewinds the stream for each matching script,
 * and CallWithStream decodes the values and invokes the method. MeasureRemoteCallArguments walks
 * the same encoding without running anything. KindOf picks the wire form on all of these paths, so
 * the write, read and skip switches must agree on every kind.
 */
#include "Runtime/Network/NetworkScriptCalls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/Network/BitStreamBindings.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/StatePacker.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Names in the order they were first registered, without duplicates. They are kept even while
    // there is no NetworkManager, so one made later can still get them through
    // GetRegisteredRemoteCallNames.
    std::vector<std::string> s_RemoteCallNames;

    // The parameter kinds a remote call may have.
    enum ParameterKind { kParamBool, kParamInt, kParamFloat, kParamString, kParamPlayer, kParamViewID, kParamVector3,
        kParamQuaternion, kParamBytes, kParamMessageInfo, kParamUnsupported };

    // Maps a declared parameter type to its wire form. Other primitives such as long, double or
    // byte are unsupported, and so is an enum: Mono reports it as MONO_TYPE_VALUETYPE, and its
    // class matches none of the known structs.
    ParameterKind KindOf(MonoType* type)
    {
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        MonoClass* klass = mono_class_from_mono_type(type);
        switch (mono_type_get_type(type))
        {
        case MONO_TYPE_BOOLEAN: return kParamBool;
        case MONO_TYPE_I4: return kParamInt;
        case MONO_TYPE_R4: return kParamFloat;
        case MONO_TYPE_STRING: return kParamString;
        // This covers one-dimensional arrays only, so byte[] is accepted, int[] fails the element
        // test and byte[,] falls to the default case.
        case MONO_TYPE_SZARRAY:
            return mono_class_get_element_class(klass) == mono_get_byte_class() ? kParamBytes : kParamUnsupported;
        case MONO_TYPE_VALUETYPE:
            // The null tests stop a struct class that was not found from matching; without them a
            // null klass would equal a null entry in the common classes.
            if (klass == common.networkPlayer && klass != nullptr) return kParamPlayer;
            if (klass == common.networkViewID && klass != nullptr) return kParamViewID;
            if (klass == common.vector3 && klass != nullptr) return kParamVector3;
            if (klass == common.quaternion && klass != nullptr) return kParamQuaternion;
            if (klass == common.networkMessageInfo && klass != nullptr) return kParamMessageInfo;
            return kParamUnsupported;
        default:
            return kParamUnsupported;
        }
    }

    // Lists the declared parameter types in order, without the implicit instance. Mono's iterator
    // starts at null and the call returns null after the last parameter, so a method without
    // parameters gives an empty vector.
    std::vector<MonoType*> ParametersOf(ScriptingMethodPtr method)
    {
        std::vector<MonoType*> types;
        MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
        void* iterator = nullptr;
        while (MonoType* type = mono_signature_get_params(signature, &iterator))
            types.push_back(type);
        return types;
    }

    std::string TypeName(MonoClass* klass)
    {
        return klass != nullptr ? ScriptingClassGetName(klass) : "null";
    }

    // A value record's field by name: its offset inside the unboxed value.
    int FieldOffset(MonoClass* klass, const char* name)
    {
        // Mono counts field offsets from the start of the boxed object, header included, while the
        // records here hold the bare value. With a 16-byte MonoObject, a field reported at 24 lies
        // at 8 in the record. A missing class or field gives -1, which Put and Take treat as
        // absent.
        MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, name) : nullptr;
        return field != nullptr ? int(mono_field_get_offset(field)) - int(sizeof(MonoObject)) : -1;
    }

    // Copies a value into a raw record; a negative offset leaves the record unchanged. The byte
    // count comes from the C++ type, so T must be as wide as the managed field. memcpy puts no
    // alignment demand on the byte buffer.
    template<class T>
    void Put(uint8_t* record, int offset, const T& value)
    {
        if (offset >= 0)
            memcpy(record + offset, &value, sizeof(T));
    }

    // The counterpart of Put: a field that was not found yields a value-initialized T, so a number
    // reads as 0.
    template<class T>
    T Take(const uint8_t* record, int offset)
    {
        T value {};
        if (offset >= 0)
            memcpy(&value, record + offset, sizeof(T));
        return value;
    }

    // Works by field name, so the order of the managed fields need not match the native struct.
    // The pointer may lie inside a larger record, as when MessageInfoRecord passes the place of
    // its m_ViewID.
    void WriteViewIDRecord(uint8_t* record, const NetworkViewID& id)
    {
        MonoClass* klass = GetCommonScriptingClasses().networkViewID;
        Put(record, FieldOffset(klass, "m_LevelPrefix"), id.m_LevelPrefix);
        Put(record, FieldOffset(klass, "m_ID"), id.m_ID);
        Put(record, FieldOffset(klass, "m_Type"), id.m_Type);
    }

    NetworkViewID ReadViewIDRecord(const uint8_t* record)
    {
        MonoClass* klass = GetCommonScriptingClasses().networkViewID;
        NetworkViewID id;
        id.m_LevelPrefix = Take<uint32_t>(record, FieldOffset(klass, "m_LevelPrefix"));
        id.m_ID = Take<uint32_t>(record, FieldOffset(klass, "m_ID"));
        id.m_Type = Take<uint32_t>(record, FieldOffset(klass, "m_Type"));
        return id;
    }

    // The managed NetworkMessageInfo of the info, filled by field name.
    std::vector<uint8_t> MessageInfoRecord(const NetworkMessageInfo& info)
    {
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        MonoClass* klass = common.networkMessageInfo;
        // Zero-filled, so padding and fields not found by name read as 0. An unknown class gives
        // an empty record, which SerializeNetworkScript tests for before using it.
        std::vector<uint8_t> record(klass != nullptr ? size_t(mono_class_value_size(klass, nullptr)) : 0, 0);
        if (record.empty())
            return record;
        Put(record.data(), FieldOffset(klass, "m_TimeStamp"), info.timestamp);
        // m_Sender is itself a struct, so its offset and that of index inside it are added: 8 and
        // 0, say, give 8. If index is not found, std::max turns -1 into 0 and the number goes to
        // the start of the struct.
        const int sender = FieldOffset(klass, "m_Sender");
        if (sender >= 0)
            Put(record.data(), sender + std::max(0, FieldOffset(common.networkPlayer, "index")), info.sender);
        const int view = FieldOffset(klass, "m_ViewID");
        if (view >= 0)
            WriteViewIDRecord(record.data() + view, info.viewID);
        return record;
    }

    // Keeps component order, which decides whose method PackRemoteCallArguments encodes for and in
    // which order scripts receive a call.
    std::vector<MonoBehaviour*> ScriptsOf(Kesto::GameObject& go)
    {
        std::vector<MonoBehaviour*> scripts;
        for (int i = 0; i < go.GetComponentCount(); ++i)
        {
            // A loaded entry that did not resolve is no script.
            Kesto::Component* component = go.GetComponentPtrAtIndex(i);
            if (component != nullptr && component->IsDerivedFrom(MonoBehaviour::GetClassIDStatic()))
                scripts.push_back(static_cast<MonoBehaviour*>(component));
        }
        return scripts;
    }

    // Checks one argument list against a method; errors name the view.
    bool CheckArguments(ScriptingMethodPtr method, const std::vector<ScriptingObjectPtr>& arguments, NetworkView& view)
    {
        const char* name = ScriptingMethodGetName(method);
        const std::vector<MonoType*> parameters = ParametersOf(method);
        const size_t a = arguments.size(), p = parameters.size();
        char text[512];
        // One argument fewer than declared passes for now, because the last parameter may be a
        // NetworkMessageInfo that the receiver supplies. For a method taking (string, int,
        // NetworkMessageInfo), p is 3: two arguments pass here, one argument fails.
        if (a != p && a + 1 != p)
        {
            snprintf(text, sizeof(text), "Sending RPC '%s' failed because the number of supplied parameters doesn't match the rpc declaration. Expected %d but got %d parameters.",
                name, int(p), int(a));
            ErrorStringWithInstanceID(text, view.GetInstanceID());
            return false;
        }
        // Runs over the parameters rather than the arguments, so that an omitted last parameter is
        // examined too.
        for (size_t i = 0; i < p; ++i)
        {
            const ParameterKind kind = KindOf(parameters[i]);
            if (i == a)
            {
                // Here a + 1 equals p, so this is the last parameter and everything before it has
                // already been accepted.
                if (kind == kParamMessageInfo)
                    return true;
                snprintf(text, sizeof(text), "Sending RPC '%s' failed because the number of supplied parameters doesn't match the RPC declaration. Expected %d but got %d parameters.",
                    name, int(p), int(a));
                ErrorStringWithInstanceID(text, view.GetInstanceID());
                return false;
            }
            if (arguments[i] == nullptr)
            {
                snprintf(text, sizeof(text), "Sending RPC failed because '%s' parameter %d was null", name, int(i));
                ErrorStringWithInstanceID(text, view.GetInstanceID());
                return false;
            }
            MonoClass* parameterClass = mono_class_from_mono_type(parameters[i]);
            MonoClass* argumentClass = mono_object_get_class(arguments[i]);
            // The classes must be identical, as nothing is converted: an int passed for a float
            // parameter is refused.
            if (argumentClass != parameterClass)
            {
                snprintf(text, sizeof(text), "Sending RPC failed because '%s' parameter %d didn't match the RPC declaration. Expected '%s' but got '%s'",
                    name, int(i), TypeName(parameterClass).c_str(), TypeName(argumentClass).c_str());
                ErrorStringWithInstanceID(text, view.GetInstanceID());
                return false;
            }
            // Reached only when the classes agree. A double given to a double parameter is refused
            // here, and so is a NetworkMessageInfo that the caller passes itself, since it has no
            // wire form.
            if (kind == kParamUnsupported || kind == kParamMessageInfo)
            {
                snprintf(text, sizeof(text), "Sending RPC failed because '%s' parameter %d (%s) is not supported.", name, int(i), TypeName(parameterClass).c_str());
                ErrorStringWithInstanceID(text, view.GetInstanceID());
                return false;
            }
        }
        return true;
    }

    // Needs a list that CheckArguments has accepted: the unboxing below tests neither null nor
    // class, and parameters[i] relies on there being no more arguments than parameters.
    void WriteArguments(ScriptingMethodPtr method, const std::vector<ScriptingObjectPtr>& arguments, NetworkKit::BitStream& out)
    {
        const std::vector<MonoType*> parameters = ParametersOf(method);
        // The last constructor argument picks the direction: false writes the values, while true,
        // as in CallWithStream, reads them.
        StatePacker packer(out, nullptr, 0, nullptr, false);
        // Stops at the last supplied argument, so an omitted NetworkMessageInfo puts nothing in
        // the stream.
        for (size_t i = 0; i < arguments.size(); ++i)
        {
            ScriptingObjectPtr argument = arguments[i];
            switch (KindOf(parameters[i]))
            {
            case kParamBool: { bool v = *static_cast<MonoBoolean*>(mono_object_unbox(argument)) != 0; packer.SerializeBool(v); break; }
            case kParamInt: { int32_t v = *static_cast<int32_t*>(mono_object_unbox(argument)); packer.SerializeInt(v); break; }
            case kParamFloat: { float v = *static_cast<float*>(mono_object_unbox(argument)); packer.SerializeFloat(v, 0.0f); break; }
            case kParamString:
            {
                // The caller owns the buffer that mono_string_to_utf8 returns, so the text is
                // copied into v before mono_free releases it.
                char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(argument));
                std::string v = utf8 != nullptr ? utf8 : "";
                mono_free(utf8);
                // The length is counted in UTF-8 bytes. The error does not stop the call: the
                // string is still written, cut when it exceeds kMaxStringLength.
                if (v.size() > 4095)
                    ErrorString("Strings sent via RPC calls may not be larger than 4096 UTF8 characters");
                if (v.size() > NetworkKit::kMaxStringLength)
                    v.resize(NetworkKit::kMaxStringLength);
                packer.SerializeString(v);
                break;
            }
            case kParamPlayer:
            {
                // A player travels as its bare index; CallWithStream rebuilds the struct around
                // it.
                int32_t v = Take<int32_t>(static_cast<uint8_t*>(mono_object_unbox(argument)), std::max(0, FieldOffset(GetCommonScriptingClasses().networkPlayer, "index")));
                packer.SerializeInt(v);
                break;
            }
            case kParamViewID: { NetworkViewID v = ReadViewIDRecord(static_cast<uint8_t*>(mono_object_unbox(argument))); packer.SerializeViewID(v); break; }
            case kParamVector3: { float v[3]; memcpy(v, mono_object_unbox(argument), sizeof(v)); packer.SerializeVector3(v, 0.0f); break; }
            case kParamQuaternion: { float v[4]; memcpy(v, mono_object_unbox(argument), sizeof(v)); packer.SerializeQuaternion(v, 0.0f); break; }
            case kParamBytes:
            {
                MonoArray* array = reinterpret_cast<MonoArray*>(argument);
                const size_t length = mono_array_length(array);
                std::vector<uint8_t> v(length);
                // An empty vector's data() may be null, which memcpy must not be given even for
                // zero bytes.
                if (length != 0)
                    memcpy(v.data(), mono_array_addr_with_size(array, 1, 0), length);
                packer.SerializeBytes(v);
                break;
            }
            default:
                break;
            }
        }
    }

    // Reads the parameters and calls the method; false when they do not match the stream.
    // Logs the error with its context object, or hands it to the sink when there is one.
    void TellCallError(const RemoteCallErrorSink* sink, const char* text, int context)
    {
        if (sink != nullptr)
            (*sink)(text, context);
        else
            ErrorStringWithInstanceID(text, context);
    }

    // Wraps the logging in a function so that the sink decides whether the exception is written
    // out. The lambda holds the bare exception pointer, which keeps nothing alive, so it is for
    // use during the sink call and not for storing.
    void TellException(const ScriptExceptionSink* exceptions, MonoObject* exception, int32_t instanceID)
    {
        if (exceptions != nullptr)
            (*exceptions)([exception, instanceID] { LogScriptingException(exception, instanceID, ""); });
        else
            LogScriptingException(exception, instanceID, "");
    }

    // Decodes one value per declared parameter, then invokes the method. False means the method
    // did not run: its parameters could not be read, the thread is not attached or the script has
    // no instance. A method that threw still gives true, because the call was delivered.
    bool CallWithStream(MonoBehaviour& script, ScriptingMethodPtr method, NetworkKit::BitStream& stream, const NetworkMessageInfo& info,
        const RemoteCallErrorSink* sink = nullptr, const ScriptExceptionSink* exceptions = nullptr)
    {
        const std::vector<MonoType*> parameters = ParametersOf(method);
        StatePacker packer(stream, nullptr, 0, nullptr, true);
        ScriptingArguments arguments;
        // Value records live here until the call returns.
        std::vector<std::vector<uint8_t> > records;
        records.reserve(parameters.size());
        std::vector<std::string> strings;
        // Each parameter adds at most one string and one record, so neither vector outgrows its
        // reservation and the pointers handed to arguments stay valid. A short string often keeps
        // its characters inside the std::string object, so a reallocation would move them.
        strings.reserve(parameters.size());
        // Checked before the loop, so a method with too many parameters is refused without reading
        // a single bit.
        bool ok = parameters.size() <= size_t(ScriptingArguments::kMaxArguments);
        for (size_t i = 0; ok && i < parameters.size(); ++i)
        {
            switch (KindOf(parameters[i]))
            {
            case kParamBool: { bool v = false; packer.SerializeBool(v); arguments.AddBoolean(v); break; }
            case kParamInt: { int32_t v = 0; packer.SerializeInt(v); arguments.AddInt(v); break; }
            case kParamFloat: { float v = 0; packer.SerializeFloat(v, 0.0f); arguments.AddFloat(v); break; }
            case kParamString:
            {
                strings.emplace_back();
                packer.SerializeString(strings.back());
                arguments.AddString(strings.back().c_str());
                break;
            }
            case kParamPlayer:
            {
                int32_t v = -1;
                packer.SerializeInt(v);
                records.emplace_back(sizeof(int32_t) * 2, 0);
                Put(records.back().data(), std::max(0, FieldOffset(GetCommonScriptingClasses().networkPlayer, "index")), v);
                arguments.AddStruct(records.back().data());
                break;
            }
            case kParamViewID:
            {
                NetworkViewID v;
                packer.SerializeViewID(v);
                records.emplace_back(sizeof(uint32_t) * 4, 0);
                WriteViewIDRecord(records.back().data(), v);
                arguments.AddStruct(records.back().data());
                break;
            }
            // Both kinds share a four-float buffer. A Vector3 fills the first three floats, 12 of
            // the 16 bytes, and the fourth lies beyond its struct.
            case kParamVector3:
            case kParamQuaternion:
            {
                const bool quaternion = KindOf(parameters[i]) == kParamQuaternion;
                float v[4] = { 0, 0, 0, 1 };
                if (quaternion)
                    packer.SerializeQuaternion(v, 0.0f);
                else
                    packer.SerializeVector3(v, 0.0f);
                records.emplace_back(sizeof(v), 0);
                memcpy(records.back().data(), v, sizeof(v));
                arguments.AddStruct(records.back().data());
                break;
            }
            case kParamBytes:
            {
                std::vector<uint8_t> v;
                packer.SerializeBytes(v);
                MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), v.size());
                if (!v.empty())
                    memcpy(mono_array_addr_with_size(array, 1, 0), v.data(), v.size());
                arguments.AddObject(reinterpret_cast<MonoObject*>(array));
                break;
            }
            // Built from the info at hand rather than decoded, so this kind consumes nothing from
            // the stream.
            case kParamMessageInfo:
                records.push_back(MessageInfoRecord(info));
                arguments.AddStruct(records.back().data());
                break;
            default:
                ok = false;
                break;
            }
            // Tested after each parameter, so a stream that runs short ends the loop at once. The
            // value just added may be a mere default, but the refusal below keeps it from reaching
            // the method.
            ok = ok && packer.IsOk();
        }
        if (!ok)
        {
            char text[512];
            snprintf(text, sizeof(text), "Failed to invoke arriving RPC method because the parameters didn't match the function declaration. '%s' of '%s'.",
                ScriptingMethodGetName(method), script.GetScriptClassName().c_str());
            TellCallError(sink, text, script.GetInstanceID());
            return false;
        }
        if (!IsScriptingThreadAttached())
        {
            KESTO_LOG_AT("Thread is not attached to scripting runtime", kLogModeThreadNotAttached, script.GetInstanceID());
            return false;
        }
        ScriptingObjectPtr instance = script.GetInstance();
        if (instance == nullptr)
            return false;
        // Copied before the call, because the method may destroy its own script and the reference
        // could then no longer be asked.
        const int32_t instanceID = script.GetInstanceID();
        MonoException* exception = nullptr;
        ScriptingObjectPtr result = method->Invoke(instance, arguments, &exception);
        if (exception != nullptr)
        {
            TellException(exceptions, reinterpret_cast<MonoObject*>(exception), instanceID);
            return true;
        }
        // The lookup by ID has to come before script is touched again; only a script that still
        // exists can start the returned enumerator as a coroutine.
        if (result != nullptr && Object::FindByInstanceID(instanceID) != nullptr)
            script.StartCoroutineIfEnumerator(result, method);
        return true;
    }

    // Reads the parameters without making managed values; false when the stream runs short.
    bool SkipParameters(ScriptingMethodPtr method, NetworkKit::BitStream& stream)
    {
        // Must consume the same bits as CallWithStream for each kind, or the measured end would
        // fall short of the arguments or run past them. The decoded values are dropped.
        const std::vector<MonoType*> parameters = ParametersOf(method);
        if (parameters.size() > size_t(ScriptingArguments::kMaxArguments))
            return false;
        StatePacker packer(stream, nullptr, 0, nullptr, true);
        for (MonoType* parameter : parameters)
        {
            switch (KindOf(parameter))
            {
            case kParamBool: { bool v = false; packer.SerializeBool(v); break; }
            case kParamInt:
            case kParamPlayer: { int32_t v = 0; packer.SerializeInt(v); break; }
            case kParamFloat: { float v = 0; packer.SerializeFloat(v, 0.0f); break; }
            case kParamString: { std::string v; packer.SerializeString(v); break; }
            case kParamViewID: { NetworkViewID v; packer.SerializeViewID(v); break; }
            case kParamVector3: { float v[3]; packer.SerializeVector3(v, 0.0f); break; }
            case kParamQuaternion: { float v[4]; packer.SerializeQuaternion(v, 0.0f); break; }
            case kParamBytes: { std::vector<uint8_t> v; packer.SerializeBytes(v); break; }
            case kParamMessageInfo: break;
            default: return false;
            }
            if (!packer.IsOk())
                return false;
        }
        return true;
    }

    // The target of the registration hook. A null or already known name is ignored, so a name is
    // passed on to the manager from here at most once.
    void RegisterRemoteCallName(const char* name)
    {
        if (name == nullptr || std::find(s_RemoteCallNames.begin(), s_RemoteCallNames.end(), name) != s_RemoteCallNames.end())
            return;
        s_RemoteCallNames.push_back(name);
        if (NetworkManager* manager = GetNetworkManagerPtr())
            manager->RegisterRemoteCall(name);
    }
}

bool IsNetworkScript(Kesto::Component* component)
{
    return component != nullptr && component->IsDerivedFrom(MonoBehaviour::GetClassIDStatic());
}

// The callback works through the managed stream on the packer, so the packer alone decides whether
// state is written or read. The early returns leave the packer untouched, which is how an inactive
// script comes to pack nothing.
void SerializeNetworkScript(Kesto::Component* component, StatePacker& packer, const NetworkMessageInfo& info, const ScriptExceptionSink* exceptions)
{
    if (!IsNetworkScript(component))
        return;
    MonoBehaviour& script = *static_cast<MonoBehaviour*>(component);
    Kesto::GameObject* go = script.GetGameObjectPtr();
    ScriptingObjectPtr instance = script.GetInstance();
    if (go == nullptr || !go->IsActive() || instance == nullptr)
        return;
    ScriptingMethodPtr method = script.GetMethod(kSerializeNetView);
    if (method == nullptr)
        return;
    if (!IsScriptingThreadAttached())
    {
        KESTO_LOG_AT("Thread is not attached to scripting runtime", kLogModeThreadNotAttached, script.GetInstanceID());
        return;
    }
    ScriptingObjectPtr stream = CreateScriptingBitStream(packer);
    if (stream == nullptr)
        return;
    std::vector<uint8_t> record = MessageInfoRecord(info);
    ScriptingArguments arguments;
    arguments.AddObject(stream);
    // Without a known managed class the record is empty and there is no struct to point at, so the
    // argument is left out.
    if (!record.empty())
        arguments.AddStruct(record.data());
    // Fits the two arguments to the parameter count of the method, so a callback declared with the
    // stream alone can be called too.
    arguments.AdjustArgumentCount(method);
    const int32_t instanceID = script.GetInstanceID();
    MonoException* exception = nullptr;
    method->Invoke(instance, arguments, &exception);
    // Runs whether or not the callback threw. The script may have kept the managed stream, and the
    // packer belongs to the caller, so the link between them must be cut before this function
    // returns.
    DetachScriptingBitStream(stream);
    if (exception != nullptr)
        TellException(exceptions, reinterpret_cast<MonoObject*>(exception), instanceID);
}

// Checks the arguments against every script that has the method, but writes them once. If a later
// script's parameters differ, the answer is false although out may already hold the values, so out
// is usable only after true.
bool PackRemoteCallArguments(NetworkView& view, const std::string& name, const std::vector<ScriptingObjectPtr>& arguments,
    NetworkKit::BitStream& out)
{
    Kesto::GameObject* go = view.GetGameObjectPtr();
    if (go == nullptr)
        return false;
    bool found = false;
    for (MonoBehaviour* script : ScriptsOf(*go))
    {
        ScriptingMethodPtr method = script->FindMethod(name.c_str());
        if (method == nullptr)
            continue;
        if (!CheckArguments(method, arguments, view))
            return false;
        if (!found)
            WriteArguments(method, arguments, out);
        found = true;
    }
    if (!found)
    {
        char text[512];
        snprintf(text, sizeof(text), "RPC call failed because the function '%s' does not exist in the any script attached to'%s'", name.c_str(), go->GetName());
        ErrorStringWithInstanceID(text, view.GetInstanceID());
    }
    return found;
}

// Goes through the scripts in component order and stops at the first refusal, so scripts ahead of
// the refusing one have already run when false comes back.
bool InvokeRemoteCall(Kesto::GameObject& go, const std::string& name, NetworkKit::BitStream& arguments, const NetworkMessageInfo& info,
    NetworkView* context, const RemoteCallErrorSink* sink, const ScriptExceptionSink* exceptions)
{
    const int contextID = context != nullptr ? context->GetInstanceID() : 0;
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    const size_t start = arguments.GetReadOffset();
    bool found = false;
    char text[512];
    for (MonoBehaviour* script : ScriptsOf(go))
    {
        ScriptingMethodPtr method = script->FindMethod(name.c_str());
        if (method == nullptr)
        {
            // A script with an instance simply lacks the method and is passed over. Without an
            // instance the script could not be loaded, so the call is refused rather than skipped.
            if (script->GetInstance() != nullptr)
                continue;
            snprintf(text, sizeof(text), "RPC call failed because the script couldn't be loaded. The function was '%s'.", name.c_str());
            TellCallError(sink, text, contextID);
            return false;
        }
        // A matching name is not enough to be called from the network. If the attribute class
        // itself is unknown, any method found is refused.
        if (common.rpc == nullptr || !ScriptingMethodHasAttribute(method, common.rpc))
        {
            snprintf(text, sizeof(text), "RPC call failed because the function '%s' in '%s' does not have the RPC attribute. You need to add the RPC attribute in front of the function declaration",
                name.c_str(), script->GetScriptClassName().c_str());
            TellCallError(sink, text, contextID);
            return false;
        }
        // Each script decodes the same arguments; without the rewind the second would begin where
        // the first stopped.
        arguments.SetReadOffset(start);
        if (!CallWithStream(*script, method, arguments, info, sink, exceptions))
            return false;
        found = true;
    }
    if (!found)
    {
        snprintf(text, sizeof(text), "RPC call failed because the function '%s' does not exist in any script attached to'%s'", name.c_str(), go.GetName());
        TellCallError(sink, text, contextID);
    }
    return found;
}

// Picks methods by the same name and attribute tests as InvokeRemoteCall, but passes over
// unsuitable scripts silently and runs no script code.
bool MeasureRemoteCallArguments(Kesto::GameObject& go, const std::string& name, NetworkKit::BitStream& arguments, size_t& end)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    const size_t start = arguments.GetReadOffset();
    bool found = false;
    end = start;
    for (MonoBehaviour* script : ScriptsOf(go))
    {
        ScriptingMethodPtr method = script->FindMethod(name.c_str());
        if (method == nullptr || common.rpc == nullptr || !ScriptingMethodHasAttribute(method, common.rpc))
            continue;
        arguments.SetReadOffset(start);
        if (!SkipParameters(method, arguments))
            continue;
        // Scripts may declare the same name with different parameters. From a start at bit 40,
        // methods ending at 72 and 104 give 104, which holds enough for both.
        end = std::max(end, arguments.GetReadOffset());
        found = true;
    }
    arguments.SetReadOffset(start);
    return found;
}

void SendNetworkInstantiate(Kesto::GameObject& root, const NetworkMessageInfo& info)
{
    for (MonoBehaviour* script : ScriptsOf(root))
    {
        // A script without an instance is reported and passed over; the other scripts and the
        // children still get the message.
        if (script->GetInstance() == nullptr)
        {
            char text[512];
            snprintf(text, sizeof(text), "Network instantiated object, %s, has a missing script component attached", root.GetName());
            ErrorStringWithInstanceID(text, root.GetInstanceID());
            continue;
        }
        ScriptingMethodPtr method = script->GetMethod(kNetworkInstantiate);
        if (method == nullptr)
            continue;
        // CallWithStream is reused to build the arguments: a NetworkMessageInfo parameter is
        // filled from info, so such a method reads nothing from the stream. The result is ignored,
        // so one failing script does not stop the rest.
        NetworkKit::BitStream empty;
        CallWithStream(*script, method, empty, info);
    }
    Transform* transform = static_cast<Transform*>(root.QueryComponentDerivedFrom(Transform::GetClassIDStatic()));
    if (transform == nullptr)
        return;
    // The child count is read afresh on each pass, since the scripts just called may have changed
    // the hierarchy.
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            if (Kesto::GameObject* go = child->GetGameObjectPtr())
                SendNetworkInstantiate(*go, info);
}

// This hook is the only way names enter s_RemoteCallNames.
void InstallRemoteCallRegistration()
{
    SetRemoteCallRegistrationHook(&RegisterRemoteCallName);
}

// Hands out the live list: a later registration makes it grow, which can invalidate iterators into
// it.
const std::vector<std::string>& GetRegisteredRemoteCallNames()
{
    return s_RemoteCallNames;
}
