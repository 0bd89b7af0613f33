/*
 * Turns bytes in memory into a loaded asset bundle through the preload manager. The constructor
 * checks the header, feeds a web stream and queues the request; Perform then waits for the
 * unpacking, and IntegrateMainThread creates the bundle and marks the request done. A rejected
 * header leaves the request without a stream, already done and never queued.
 */
#include "Runtime/Misc/AssetBundleCreateRequest.h"

#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Utilities/LogAssert.h"

AssetBundleCreateRequest::AssetBundleCreateRequest(const uint8_t* data, size_t length)
    : m_WebStream(nullptr), m_AssetBundle(0), m_CompatibilityChecksDisabled(false)
{
    KestoWebHeader header;
    int result = KestoWebStream::ParseHeader(header, data, data + length);
    if (result != KestoWebStream::kHeaderComplete)
    {
        // Both failures finish the request at once with full progress, so a caller polling IsDone
        // does not wait for work that was never queued.
        ErrorString(result == KestoWebStream::kHeaderInvalid ? "Error parsing asset bundle" : "Asset bundle is incomplete");
        SetProgress(1.0f);
        SetDone(true);
        return;
    }
    m_WebStream = KESTO_NEW(KestoWebStream, kMemFile)(nullptr, 0, 0);
    m_WebStream->GetThread().UpdateCurrentPriority(GetPreloadManager().GetThreadPriority());
    // This reference belongs to the request and lasts until its destructor, beyond the loading
    // itself.
    m_WebStream->Retain();
    m_WebStream->AppendData(data, length, true);
    GetPreloadManager().AddToQueue(this);
}

AssetBundleCreateRequest::~AssetBundleCreateRequest()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

float AssetBundleCreateRequest::GetProgress()
{
    if (m_WebStream == nullptr)
        return 1.0f;
    // Once done, the stored progress is returned and the stream is no longer polled.
    if (IsDone())
        return PreloadManagerOperation::GetProgress();
    m_WebStream->UpdateProgress();
    float progress = m_WebStream->GetProgress();
    SetProgress(progress);
    return progress;
}

void AssetBundleCreateRequest::Perform()
{
    if (m_WebStream != nullptr)
        m_WebStream->WaitAndUpdate();
}

void AssetBundleCreateRequest::IntegrateMainThread()
{
    AssetBundle* bundle = LoadAssetBundleFromWebStream(m_WebStream, "<unknown>", m_CompatibilityChecksDisabled);
    // The ID is kept instead of the pointer, and 0 records a failed load. GetAssetBundle resolves
    // the ID anew at each call.
    m_AssetBundle = bundle != nullptr ? bundle->GetInstanceID() : 0;
    SetProgress(1.0f);
    SetDone(true);
}

AssetBundle* AssetBundleCreateRequest::GetAssetBundle() const
{
    return m_AssetBundle != 0 ? PPtr<AssetBundle>::FromInstanceID(m_AssetBundle).Get() : nullptr;
}
