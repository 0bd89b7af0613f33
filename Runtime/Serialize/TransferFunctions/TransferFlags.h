#pragma once

// Options of a whole transfer, given to a visitor when it is made and passed on to every class transfer.
enum TransferInstructionFlags
{
    kNoTransferInstructionFlags = 0,
    // PPtrs are stored as (file ID, path ID) relative to the file being read or written.
    kReadWriteFromSerializedFile = 0x1,
    // The data comes from a built player file.
    kSerializedFromPlayerFile = 0x100,
    // The data's byte order differs from the native order.
    kSwapEndianess = 0x200,
    // Copy and clone: the hierarchy links (components, owner, children, parent) are left out.
    kIgnoreHierarchyLinks = 0x4000,
    // The object is being read off the main thread.
    kThreadedSerialization = 0x800000,
    // Objects of the built-in resources file get all four hide flags.
    kIsBuiltinResourcesFile = 0x1000000,
};

// Per-field flags stored in type trees and handed to remap functors.
enum TransferMetaFlags
{
    kNoTransferMetaFlags = 0,
    kHideInEditorMetaFlag = 0x1,
    kStrongPPtrMetaFlag = 0x40,
    // The field is followed by padding to a multiple of 4 bytes.
    kAlignBytesMetaFlag = 0x4000,
    // Some descendant of the field is followed by padding; never inherited by children.
    kAnyChildUsesAlignBytesMetaFlag = 0x8000,
};
