using System.Globalization;
using KestoEngine;

// A start-up variant's script (the sample writer's -appvariant): downloads the sample's WAV file
// that is cut inside its header and asks three frames running whether its clip is ready. The clip
// stays silent (length 0, never ready) and the engine's log says once why.
public class SampleUndecodableDownload : MonoBehaviour
{
    WWW download;
    AudioClip clip;
    int asked;

    void Start()
    {
        download = new WWW("file://" + Application.streamingAssetsPath + "/sample-damaged.wav");
    }

    void Update()
    {
        if (download == null || !download.isDone)
            return;
        if (clip == null)
            clip = download.GetAudioClip(false);
        bool ready = clip.isReadyToPlay;
        if (++asked < 3)
            return;
        Debug.Log("app-variant undecodable download: bytes " + download.bytes.Length + " error " +
            (string.IsNullOrEmpty(download.error) ? "none" : download.error) + " clip length " +
            clip.length.ToString("0.000", CultureInfo.InvariantCulture) + " ready " + ready + " asked " + asked);
        download = null;
    }
}
