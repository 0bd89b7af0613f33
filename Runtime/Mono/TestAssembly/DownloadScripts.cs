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

        public void BeginDownload(string url) { StartCoroutine(Download(url)); }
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
