#pragma once

// The scene's lighting classes in place of their stand-ins: lights, render settings, lightmap
// settings, light probes and light probe groups.
void InstallLightingClassImplementations();
// The lightmap merge of additive level loads: the lightmap settings' list and mode, and the
// renderers' lightmap indices.
void InstallLightmapMergeHooks();
