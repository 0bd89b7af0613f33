/*
 * Keeps the meta flags of nested fields on a stack, with the top cached for quick access.
 */
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"

RemapTransfer::RemapTransfer(int transferFlags, bool writeBack)
    : m_GenerateIDFunctor(nullptr), m_MetaFlagStack(kMemSerializationTemp), m_CachedMetaFlags(0),
      m_Flags(transferFlags), m_WriteBack(writeBack)
{
    m_MetaFlagStack.reserve(4);
    m_MetaFlagStack.push_back(0);
}

void RemapTransfer::PushMetaFlag(int flags)
{
    // Inner fields inherit outer flags: pushing 1 and then 4 gives 5, and popping returns to 1.
    m_CachedMetaFlags = flags | m_CachedMetaFlags;
    m_MetaFlagStack.push_back(m_CachedMetaFlags);
}

void RemapTransfer::PopMetaFlag()
{
    // The bottom 0 always stays.
    if (m_MetaFlagStack.size() > 1)
        m_MetaFlagStack.pop_back();
    m_CachedMetaFlags = m_MetaFlagStack.back();
}
