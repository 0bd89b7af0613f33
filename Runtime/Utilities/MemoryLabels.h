/*
 * Defines the label numbers by which memory requests choose an allocator, and the arithmetic
 * between a label and its temporary twin. The numbers index the manager's tables and the name
 * table, so a new label means changing the name list, the separator, the offset and the count
 * together.
 */
#pragma once

// Every allocation names one of these labels. 0..87 are the labels proper, 88 is the
// separator, and label n + kMemTempOffset is the "Temp" twin of label n.
enum MemoryLabel : int
{
    kMemDefault = 0, kMemPermanent, kMemNewDelete, kMemMallocFree, kMemThread, kMemPVS, kMemManager,
    kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry,
    kMemParticles, kMemTexture, kMemShader, kMemTextureCache, kMemGfxDevice, kMemGfxThread,
    kMemAnimation, kMemAudio, kMemAudioData, kMemAudioProcessing, kMemFMOD, kMemFont, kMemPhysics,
    kMemSerialization, kMemIO, kMemIO2, kMemThreadStack, kMemTextAsset, kMemGarbageCollector,
    kMemGLib, kMemGLibImage, kMemMono, kMemMonoCode, kMemBaseObject, kMemResource, kMemRenderer,
    kMemTransform, kMemFile, kMemTempOverflow, kMemNetwork, kMemWebCam, kMemProfiler,
    kMemMemoryProfiler, kMemMemoryProfilerString, kMemSkinning, kMemTerrain, kMemShadow, kMemSTL,
    kMemString, kMemStaticString, kMemDynamicArray, kMemUTF16String, kMemUtility, kMemCurl,
    kMemPoolAlloc, kMemNavigation, kMemAssetServerCache, kMemTypeTree, kMemScriptManager,
    kMemSubstance, kMemSprites, kMemEditorGui, kMemEditorUtility, kMemVersionControl,
    kMemUndoBuffer, kMemAssetDatabase, kMemPreviewImage, kMemFBXImporter, kMemWiiDefault1,
    kMemWiiDefault2, kMemWiiRVLAux1, kMemWiiRVLAux2, kMemWiiRenderTexture, kMemWiiStrapReminder,
    kMemWiiHBM, kMemWiiMovie, kMemWiiInput, kMemWiiNand, kMemWiiVI, kMemWiiSkinning,
    kMemWiiPThreads, kMemPS3VideoMemory, kMemPS3RingBuffers, kMemPS3RSXBuffers,
    kMemPS3DelayedRelease, kMemWinRTTLS,

    kMemLabelSeperator = 88,
    kMemTempOffset = 89,
    kMemLabelCount = 177,

    // The temporary twins used most often.
    kMemTempAlloc = kMemDefault + kMemTempOffset,
    // Label 25 plus the offset 89 gives 114.
    kMemSerializationTemp = kMemSerialization + kMemTempOffset,
    kMemIOTemp = kMemIO + kMemTempOffset,
    kMemSTLTemp = kMemSTL + kMemTempOffset,
    kMemStringTemp = kMemString + kMemTempOffset,
};

static_assert(kMemWinRTTLS == 87, "the labels proper are 0..87");
// A label inserted in the middle shifts the ones after it and trips one of these checks.
static_assert(kMemTempOverflow == 40 && kMemStaticString == 51 && kMemBaseObject == 35, "label numbers are fixed");

// Labels from the separator up come back unchanged, so applying this twice does no harm:
// kMemBaseObject, 35, gives 124, and 124 stays 124.
inline MemoryLabel TempLabelOf(MemoryLabel label)
{
    return label < kMemLabelSeperator ? MemoryLabel(label + kMemTempOffset) : label;
}

// The separator counts as temporary here, which matches InitializeAllocators: it gives 88 and up
// to the temporary allocator.
inline bool IsTempLabel(MemoryLabel label)
{
    return label >= kMemLabelSeperator && label < kMemLabelCount;
}

// The label's name as the out-of-memory report prints it ("Custom" outside the table).
const char* GetMemoryLabelName(int label);
