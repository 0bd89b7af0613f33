#pragma once

#include <cstdint>
#include <set>
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"

class Object;

// Follows the references that carry meta flag 0x40 (a game object's components, a component's
// owner, a transform's children) through objects in memory and collects their IDs.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int32_t>& ids) : m_IDs(ids) {}
    int32_t MapInstanceID(int32_t instanceID, int metaFlags) override;

private:
    std::set<int32_t>& m_IDs;
};

// The object itself and everything reachable from it through such references.
void CollectPPtrs(Object& object, std::set<int32_t>& ids);
