#pragma once

#include <map>
#include <set>
#include "Runtime/Utilities/EngineString.h"

// Ordered containers of the shader language, in the shader memory label.
namespace ShaderLang
{
    template<class K, class V>
    using ShaderMap = std::map<K, V, std::less<K>, stl_allocator<std::pair<const K, V> > >;
    template<class K>
    using ShaderSet = std::set<K, std::less<K>, stl_allocator<K> >;

    // Tag key id to tag value id.
    typedef ShaderMap<int, int> ShaderTagMap;
}
