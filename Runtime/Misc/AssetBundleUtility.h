#pragma once

#include <vector>
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Utilities/EngineString.h"

class KestoWebStream;

// Whether contained file names make an asset bundle (the first names a bundle file; a web
// stream may also have a player build as its second file).
bool IsValidAssetBundleFileNames(const std::vector<EngineString>& names, bool fromWebStream);

// Finds the bundle object of the first file (local ID 1 or 2) or makes an empty one, gives it its
// sources, and checks its compatibility unless skipCheck. Takes ownership of entries.
AssetBundle* LoadAssetBundle(const EngineString& name, const EngineString& firstFile, AssetBundle::FileEntries* entries,
    KestoWebStream* stream, bool skipCheck);
// Opens the stream's contained files from its memory blocks and loads the bundle.
AssetBundle* LoadAssetBundleFromWebStream(KestoWebStream* stream, const EngineString& name, bool skipCheck);
// An uncompressed ("KestoRaw") bundle file on disk, read in place.
AssetBundle* LoadAssetBundleFromFile(const EngineString& path);
