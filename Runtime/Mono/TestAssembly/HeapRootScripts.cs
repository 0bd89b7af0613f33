using System.Collections;
using KestoEngine;

// Scripts of the managed-heap walk tests whose roots are running coroutines.
namespace KestoScripts
{
    // Holds what it is given only in the locals of its coroutines.
    public class CoroutineKeeper : MonoBehaviour
    {
        public static int s_Seen;

        public void Keep(ScriptableObject asset) { StartCoroutine(Hold(asset)); }
        public void KeepWhileWaiting(ScriptableObject asset) { StartCoroutine(HoldWhileWaiting(asset)); }
        public void KeepWhileDownloading(ScriptableObject asset, string url) { StartCoroutine(HoldWhileDownloading(asset, new WWW(url))); }
        public void KeepWhileOperating(ScriptableObject asset, AsyncOperation operation) { StartCoroutine(HoldWhileOperating(asset, operation)); }

        IEnumerator Hold(ScriptableObject asset)
        {
            ScriptableObject local = asset;
            yield return new WaitForSeconds(1000f);
            s_Seen = local.GetInstanceID();
        }

        // Waits for another coroutine: only the one waited for has a pending wake-up.
        IEnumerator HoldWhileWaiting(ScriptableObject asset)
        {
            ScriptableObject local = asset;
            yield return StartCoroutine(Sleep());
            s_Seen = local.GetInstanceID();
        }

        // Its only wake-up is the download's.
        IEnumerator HoldWhileDownloading(ScriptableObject asset, WWW download)
        {
            ScriptableObject local = asset;
            yield return download;
            s_Seen = local.GetInstanceID();
        }

        // Its only wake-up is the operation's completion callback, not a delayed call.
        IEnumerator HoldWhileOperating(ScriptableObject asset, AsyncOperation operation)
        {
            ScriptableObject local = asset;
            yield return operation;
            s_Seen = local.GetInstanceID();
        }

        IEnumerator Sleep()
        {
            yield return new WaitForSeconds(1000f);
        }
    }
}
