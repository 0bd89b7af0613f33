/*
 * Keeps one file-wide record of the last material pass, written by RecordLastMaterialPass and
 * looked up again on each read, so that no shader pointer is held between calls.
 */
#include "Runtime/ExportGenerated/Rendering/LastMaterialPass.h"

#include "Runtime/Shaders/Shader.h"

namespace
{
LastMaterialPass s_LastPass;
}

void RecordLastMaterialPass(const Shader* shader, const ChannelAssigns* channels)
{
    s_LastPass.shaderInstanceID = shader != nullptr ? shader->GetInstanceID() : 0;
    s_LastPass.hasChannels = channels != nullptr;
    s_LastPass.channels = channels != nullptr ? *channels : ChannelAssigns();
}

Shader* GetLastMaterialPass(const ChannelAssigns** channels)
{
    if (s_LastPass.shaderInstanceID == 0 || !s_LastPass.hasChannels)
        return nullptr;
    Object* object = Object::FindByInstanceID(s_LastPass.shaderInstanceID);
    if (object == nullptr || !object->IsDerivedFrom(Shader::GetClassIDStatic()))
        return nullptr;
    // The pointer refers to the shared record itself, so the next record or reset changes what it
    // shows.
    if (channels != nullptr)
        *channels = &s_LastPass.channels;
    return static_cast<Shader*>(object);
}

void ResetLastMaterialPass()
{
    s_LastPass = LastMaterialPass();
}
