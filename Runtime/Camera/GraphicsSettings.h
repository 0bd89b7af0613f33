#pragma once

#include <vector>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/MemoryManager.h"

class Shader;

// The global manager listing the shaders every build contains, so that shaders found by name
// at run time exist. Its class callbacks own the render manager's lifetime.
class GraphicsSettings : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(GraphicsSettings, GlobalGameManager, 30, false)
public:
    typedef std::vector<PPtr<Shader>, stl_allocator<PPtr<Shader> > > ShaderArray;

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override {}
    const ShaderArray& GetAlwaysIncludedShaders() const { return m_AlwaysIncludedShaders; }
    ShaderArray& GetAlwaysIncludedShaders() { return m_AlwaysIncludedShaders; }

    static void InitializeClass();
    static void CleanupClass();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    ShaderArray m_AlwaysIncludedShaders;
    bool m_Flag;
};

void RegisterClass_GraphicsSettings();
// The graphics settings class replaces its stand-in (before the classes register).
void InstallGraphicsSettingsClassImplementation();

template<class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}
