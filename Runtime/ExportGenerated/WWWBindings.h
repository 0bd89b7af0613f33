#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class WWW;

// The internal calls of the managed download class WWW: the request is made by the platform's
// download factory (CreateWWW) or as a cached download, and its data handed to scripts as
// bytes, text, headers, a texture or an asset bundle; those of Caching, over the download
// cache; and the script console writer's. The audio clip calls sit with the audio library
// (Runtime/ExportGenerated/Audio).
bool RegisterWWWBindings();

// The download of a managed WWW; raises the null reference "WWW class has already been disposed."
// (the caller returns at once) when it was disposed.
WWW* GetScriptDownload(MonoObject* self);
// Data of a cached download is reachable only as a bundle: logs the error and answers true.
bool RefusedAsCachedDownload(WWW& download);

// Whether decoding a downloaded image into a texture of the format asks the decoder to keep the
// texture compressed: the three DXT formats only.
bool ImageLoadKeepsCompression(int textureFormat);
