// max_len: 8192
// A shader asset or the script mapper as read from a serialized file: the first input byte
// picks which (even: a shader, odd: the script mapper), the rest is the object's stored fields.
// The object is read, awakened as after loading (a shader parses its text, on the recording
// device) and asked what the engine asks of it.
#include <cstdint>
#include <cstddef>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = [] {
        InstallShaderClassImplementation();
        StartFuzzEngine();
        QuietFuzzConsole();
        SetGfxDevice(new RecordingGfxDevice());
        ShaderLang::InstallShaderLangServices();
        return true;
    }();
    (void)started;
    if (size == 0)
        return 0;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    if ((data[0] & 1) == 0)
    {
        Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
        ReadObjectFromVector(shader, bytes);
        shader->AwakeOnLoadingThread();
        shader->AwakeAfterLoad(0);
        shader->GetRenderQueue();
        shader->HasShadowCasterPass(0);
        shader->FindDependency("a");
        DestroySingleObject(shader);
    }
    else
    {
        ScriptMapper* mapper = static_cast<ScriptMapper*>(Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        ReadObjectFromVector(mapper, bytes);
        mapper->AwakeAfterLoad(0);
        for (const NameToObjectMap::ObjectToName::value_type& entry : mapper->GetShaders().GetObjectToName())
            mapper->FindShader(entry.second);
        mapper->FindShader(EngineString("Alpha/Diffuse"));
        DestroySingleObject(mapper);
    }
    return 0;
}
