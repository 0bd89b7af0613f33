#pragma once

// What the settings managers push into the texture system and the LOD group manager. Screen
// pushes go to the screen manager itself.

// Texture system globals set when a quality level is applied.
struct TextureSettingsRecord
{
    int anisoMode = 0;
    int masterTextureLimit = 0;
    int anisoCalls = 0;
    int masterLimitCalls = 0;
    int reloads = 0;
};
TextureSettingsRecord& GetTextureSettingsRecord();
void SetTextureAnisoLimit(int mode);
void SetTextureMasterLimit(int limit, bool reloadTextures);

// The LOD group manager's two quality-driven fields.
struct LODGroupManager
{
    float m_LODBias = 1.0f;
    int m_MaximumLOD = 0;
};
// Null while no LOD group manager exists.
LODGroupManager* GetLODGroupManager();
void SetLODGroupManager(LODGroupManager* manager);

