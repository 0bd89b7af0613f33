#pragma once

#include "Platform/Shell/MediaTime.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A small media layer of the shell: assets, a player whose time follows the platform clock (the
// stepped clock too, so a headless run knows which frame shows at which step), and a reader that
// hands out the frames in order. An asset comes from a library keyed by URL, which tests fill
// with in-memory frames; a URL the library has no entry for is opened as a real movie (a file,
// or a stream over http or https), off the main thread, and decoded ahead on worker threads
// (MediaMovie.h).
namespace Platform
{
    namespace Media { class MovieDecoder; }
    struct MediaMovie;
    class MediaAudioTrack;

    // Only file, http and https URLs are accepted.
    struct MediaURL
    {
        std::string text;
        std::string scheme;  // lower case
        std::string path;    // the path of a file URL
        bool IsFileURL() const { return scheme == "file"; }

        // False for an empty text or a scheme other than file, http or https.
        static bool Parse(const std::string& text, MediaURL& out);
        static MediaURL FileURLWithPath(const std::string& path);
    };

    // One decoded frame: 32-bit BGRA rows, top row first; bytesPerRow may exceed 4 * width, and the
    // pixels may run on past the last row.
    struct MediaFrame
    {
        CMTime presentationTime;
        int width = 0;
        int height = 0;
        int bytesPerRow = 0;
        std::vector<unsigned char> pixels;

        static std::shared_ptr<MediaFrame> MakeBGRA(int width, int height, CMTime pts, unsigned b, unsigned g, unsigned r, unsigned a);
    };
    typedef std::shared_ptr<const MediaFrame> SampleBuffer;

    struct MediaAsset
    {
        bool playable = true;
        bool hasVideoTrack = true;
        float naturalWidth = 0.0f, naturalHeight = 0.0f;
        CMTime duration;
        std::vector<SampleBuffer> frames;   // in presentation order
        std::vector<int> audioTrackIDs;
        std::map<std::string, std::string> keyErrors;  // key -> error of a failed load
        std::string itemError;          // the item fails with it
        std::string readerError;        // the reader is made with this error
        bool rejectsReaderOutput = false;
        bool readerFailsToStart = false;
        MediaURL url;
        std::shared_ptr<MediaMovie> movie;  // a real movie, decoded by each reader and player
        // A real movie still opening: the keys above are not loaded yet (ResolveMovieAsset).
        bool loading = false;
    };

    class MediaLibrary
    {
    public:
        static MediaLibrary& Shared();
        void Add(const std::string& url, std::shared_ptr<MediaAsset> asset);
        void Clear();
        // The asset for the URL: the library's entry when it has one, else the movie the URL names,
        // its open started (OpenMovieAsset); one that cannot be opened gives an asset whose keys
        // fail to load (a missing file, an unreachable server, a file that is no movie).
        std::shared_ptr<MediaAsset> AssetForURL(const MediaURL& url);

    private:
        std::map<std::string, std::shared_ptr<MediaAsset>> m_Assets;
    };

    // Loads the keys and calls the handler on the main run loop once they are.
    void LoadAssetKeysAsynchronously(std::shared_ptr<MediaAsset> asset, std::function<void()> completion);

    enum PlayerItemStatus { kPlayerItemUnknown = 0, kPlayerItemReadyToPlay = 1, kPlayerItemFailed = 2 };

    extern const char* const kPlayerItemDidPlayToEndTimeNotification;

    class PlayerItem
    {
    public:
        explicit PlayerItem(std::shared_ptr<MediaAsset> asset);
        ~PlayerItem();
        const std::shared_ptr<MediaAsset>& GetAsset() const { return m_Asset; }
        int GetStatus() const { return m_Status; }
        const std::string& GetError() const { return m_Asset->itemError; }
        CMTime GetDuration() const { return m_Asset->duration; }
        std::vector<std::pair<int, float>> audioMix;  // (track ID, volume at zero)

        // The observer is called with the current status now and at each change.
        void ObserveStatus(std::function<void(int)> observer);
        void RemoveStatusObserver() { m_StatusObserver = nullptr; }

    private:
        void Resolve();
        std::shared_ptr<MediaAsset> m_Asset;
        int m_Status = kPlayerItemUnknown;
        std::function<void(int)> m_StatusObserver;
        std::shared_ptr<bool> m_Alive;
    };

    // A real movie's sound plays through the engine's audio output (MediaAudio.h) while the
    // player plays, from its current time; it pauses, seeks and ends with the player.
    class MediaPlayer
    {
    public:
        explicit MediaPlayer(std::shared_ptr<PlayerItem> item);
        ~MediaPlayer();
        MediaPlayer(const MediaPlayer&) = delete;
        MediaPlayer& operator=(const MediaPlayer&) = delete;

        std::shared_ptr<PlayerItem> GetCurrentItem() const { return m_Item; }
        void ReplaceCurrentItem(std::shared_ptr<PlayerItem> item);
        // Called with the current item now and at each change.
        void ObserveCurrentItem(std::function<void(PlayerItem*)> observer);
        void RemoveCurrentItemObserver() { m_ItemObserver = nullptr; }

        void Play();
        void Pause();
        float GetRate() const { return m_Rate; }
        void SeekTo(CMTime time);
        // Follows the platform clock while playing, up to the movie's end (a real movie's real end,
        // once it is known; else the item's duration).
        CMTime GetCurrentTime() const;
        // Posts the play-to-end notification once when the time reached the end, or at once when
        // the movie failed; mixes the movie's sound up to the clock. Each frame. A real movie ends
        // where its tracks do, once every packet was read and its decoders drained, whatever
        // length its container claims (and one of no known length ends too).
        void Poll();
        bool allowsExternalPlayback = true;

    private:
        double ClockTime() const;
        // The time the movie ends at, or -1 while it is not known.
        double EndSeconds() const;
        void MakeAudioTrack();
        void ApplyAudioMix();
        std::shared_ptr<PlayerItem> m_Item;
        std::unique_ptr<MediaAudioTrack> m_Audio;
        std::function<void(PlayerItem*)> m_ItemObserver;
        float m_Rate = 0.0f;
        double m_BaseSeconds = 0.0;
        double m_BaseClock = 0.0;
        bool m_EndPosted = false;
        bool m_DrainWaited = false;
    };

    enum AssetReaderStatus { kAssetReaderUnknown = 0, kAssetReaderReading = 1, kAssetReaderCompleted = 2, kAssetReaderFailed = 3, kAssetReaderCancelled = 4 };

    class AssetReader
    {
    public:
        // error is set when the asset refuses a reader; the reader is still made.
        AssetReader(std::shared_ptr<MediaAsset> asset, std::string& error);
        ~AssetReader();
        AssetReader(const AssetReader&) = delete;
        AssetReader& operator=(const AssetReader&) = delete;
        void SetTimeRange(CMTime start, CMTime duration) { m_Start = start; m_Duration = duration; }
        bool CanAddOutput() const;
        void AddOutput() { m_HasOutput = true; }
        bool StartReading();
        void CancelReading();
        int GetStatus() const { return m_Status; }
        const std::string& GetError() const { return m_Error; }
        // The next frame in the time range; null (and completed) when there is none. A real movie's
        // frame is decoded ahead: on the manual clock this waits for it (WaitForMovieData); on the
        // real clock a frame still to come answers null with the reading going on, and one that
        // does not come for the movie's wait limit fails it. A movie that fails ends the reading
        // (failed, with the reason).
        SampleBuffer CopyNextSampleBuffer();

    private:
        SampleBuffer CopyNextMovieFrame();
        std::shared_ptr<MediaAsset> m_Asset;
        std::unique_ptr<Media::MovieDecoder> m_Decoder;
        CMTime m_Start, m_Duration;
        bool m_HasOutput = false;
        int m_Status = kAssetReaderUnknown;
        size_t m_Next = 0;
        std::string m_Error;
        double m_WaitingSince = -1.0;  // monotonic seconds
    };
}
