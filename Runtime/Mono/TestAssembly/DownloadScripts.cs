using System.Collections;
using KestoEngine;

// Scripts of the download-wait tests: a coroutine that yields a WWW and logs what it got.
namespace KestoScripts
{
    public class DownloadSteps : MonoBehaviour
    {
        WWW m_Last;

        IEnumerator Download(string url)
        {
            m_Last = new WWW(url);
            ScriptLog.Add("start");
            yield return m_Last;
            ScriptLog.Add("done:" + (m_Last.error == null ? m_Last.text : m_Last.error));
        }

        IEnumerator DownloadThenStop(string url)
        {
            m_Last = new WWW(url);
            yield return m_Last;
            ScriptLog.Add("stopping");
            StopAllCoroutines();
            yield return null;
            ScriptLog.Add("not reached");
        }

        public void BeginDownload(string url) { StartCoroutine(Download(url)); }
        public void BeginDownloadThenStop(string url) { StartCoroutine(DownloadThenStop(url)); }
        public void BeginDownloadByName(string url) { StartCoroutine("Download", url); }
        public void StopAll() { StopAllCoroutines(); }
        public void StopByName(string name) { StopCoroutine(name); }
        public bool LastDone() { return m_Last != null && m_Last.isDone; }

        public void DisposeLast()
        {
            if (m_Last != null)
                m_Last.Dispose();
            m_Last = null;
        }
    }
}
