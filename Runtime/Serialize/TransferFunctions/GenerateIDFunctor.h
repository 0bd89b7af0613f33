#pragma once

#include <cstdint>

// Maps the instance id of every PPtr a remap transfer visits; metaFlags are the combined meta
// flags of the field.
class GenerateIDFunctor
{
public:
    virtual int32_t MapInstanceID(int32_t instanceID, int metaFlags) = 0;
    virtual ~GenerateIDFunctor() {}
};
