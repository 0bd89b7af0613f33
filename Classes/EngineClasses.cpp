/*
 * Runs the class installers of the rendering, text, network, physics, terrain, navigation,
 * animation and audio libraries in one fixed sequence. Nothing is decided here: each installer is
 * called unconditionally, and no result is collected.
 */
#include "Classes/EngineClasses.h"

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingClasses.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightingClasses.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/LegacyParticles/LegacyParticlesInstall.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Substance/SubstanceInstall.h"
#include "Runtime/Terrain/TerrainData.h"

// A new engine library needs its installer called here as well as its header included above;
// without the call its registry entry stays in place for each program that relies on this list.
// The calls must be finished before class registration starts.
void InstallEngineClasses()
{
    InstallShaderClassImplementation();
    InstallMeshClassImplementation();
    InstallMaterialClassImplementation();
    InstallComputeShaderClassImplementation();
    // Renderers, mesh filters and the scene settings.
    InstallRendererClassImplementations();
    InstallOverlayClassImplementations();
    InstallCullingClassImplementations();
    InstallParticleSystemClassImplementations();
    InstallLegacyParticleClassImplementations();
    // Lights, the render settings, lightmaps and light probes.
    InstallLightingClassImplementations();
    InstallCameraClassImplementation();
    InstallGraphicsSettingsClassImplementation();
    // These two calls cover only the classes of fonts and text meshes. Rebuilding lost font
    // textures and trimming the text mesh cache are hooked up separately by InstallFonts().
    InstallFontClassImplementation();
    InstallTextMeshClassImplementation();
    InstallNetworkManagerClassImplementation();
    InstallNetworkViewClassImplementation();
    InstallMasterServerInterfaceClassImplementation();
    InstallPhysicsClassImplementations();
    InstallTerrainClassImplementations();
    InstallNavMeshClassImplementations();
    InstallSubstanceClassImplementations();
    InstallAnimationClassImplementations();
    InstallAudioClassImplementations();
}
