using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace KestoEngine
{
    // One web request performed by the engine's download object. The request starts when the
    // object is made; poll isDone (or yield it from a coroutine), then read the result.
    public sealed class WWW : IDisposable
    {
        // The engine's download (the first field); zero once disposed.
        internal IntPtr m_Ptr;

        internal const string StatusKey = "STATUS";
        const string StatusLinePrefix = "HTTP/";
        const string ContentTypeKey = "CONTENT-TYPE";
        const string CharsetParameter = "charset";
        const string HeadersNotDone = "WWW is not finished downloading yet";
        const string TextNotDone = "WWW is not ready downloading yet";

        // A GET of the URL.
        public WWW(string url)
        {
            InitWWW(url, null, null);
        }

        // A POST of the form's body with its headers (the body is read first).
        public WWW(string url, WebForm form)
        {
            byte[] body = form.body;
            InitWWW(url, body, HeadersToArray(form.requestHeaders));
        }

        public WWW(string url, byte[] postData)
        {
            InitWWW(url, postData, null);
        }

        public WWW(string url, byte[] postData, Hashtable headers)
        {
            InitWWW(url, postData, HeadersToArray(headers));
        }

        // A download through the download cache, keyed by URL and version.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern WWW(string url, int version, uint crc);

        ~WWW()
        {
            DestroyWWW(false);
        }

        // Cancels a running transfer and releases the download.
        public void Dispose()
        {
            DestroyWWW(true);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void DestroyWWW(bool cancel);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitWWW(string url, byte[] postData, string[] headers);

        // Name, value, name, value, ... in the table's order; null for null.
        internal static string[] HeadersToArray(Hashtable headers)
        {
            if (headers == null)
                return null;
            string[] result = new string[headers.Count * 2];
            int index = 0;
            IDictionaryEnumerator entries = headers.GetEnumerator();
            try
            {
                while (entries.MoveNext())
                {
                    result[index++] = entries.Key.ToString();
                    result[index++] = entries.Value.ToString();
                }
            }
            finally
            {
                IDisposable disposable = entries as IDisposable;
                if (disposable != null)
                    disposable.Dispose();
            }
            return result;
        }

        // Header lines "Name: value" keyed by the upper-case name; a leading status line under
        // StatusKey. Lines without ": " are skipped; a repeated name keeps the last value.
        internal static Dictionary<string, string> ParseResponseHeaders(string block)
        {
            if (block == null)
                throw new ArgumentException("The response header text is null", "block");
            Dictionary<string, string> result = new Dictionary<string, string>();
            StringReader reader = new StringReader(block);
            int lineCount = 0;
            string line;
            while ((line = reader.ReadLine()) != null)
            {
                if (lineCount++ == 0 && line.StartsWith(StatusLinePrefix))
                {
                    result[StatusKey] = line;
                    continue;
                }
                int separator = line.IndexOf(": ", StringComparison.Ordinal);
                if (separator == -1)
                    continue;
                result[line.Substring(0, separator).ToUpper()] = line.Substring(separator + 2);
            }
            return result;
        }

        public static string UrlEscape(string s)
        {
            return UrlEscape(s, Encoding.UTF8);
        }

        // Null for null text or a null encoding; the empty string stays empty.
        public static string UrlEscape(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s == "")
                return "";
            if (e == null)
                return null;
            return WebTranscoder.UrlEncode(s, e);
        }

        public static string UrlUnescape(string s)
        {
            return UrlUnescape(s, Encoding.UTF8);
        }

        // Text without '%' and '+' comes back unchanged (the same object).
        public static string UrlUnescape(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s.IndexOf('%') == -1 && s.IndexOf('+') == -1)
                return s;
            return WebTranscoder.UrlDecode(s, e);
        }

        // A new dictionary on every read; raises until the download is done.
        public Dictionary<string, string> responseHeaders
        {
            get
            {
                if (!isDone)
                    throw new KestoException(HeadersNotDone);
                return ParseResponseHeaders(responseHeadersString);
            }
        }

        public extern string responseHeadersString
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The bytes decoded with the response's charset (UTF-8 when it names none or one that is
        // unknown); raises until the download is done.
        public string text
        {
            get
            {
                if (!isDone)
                    throw new KestoException(TextNotDone);
                Encoding encoding = ResponseTextEncoding();
                byte[] data = bytes;
                // A cached download has no bytes (the binding logged why).
                if (data == null)
                    return "";
                return encoding.GetString(data, 0, data.Length);
            }
        }

        public static Encoding protocolEncoding
        {
            get { return Encoding.ASCII; }
        }

        internal Encoding ResponseTextEncoding()
        {
            string contentType;
            if (!responseHeaders.TryGetValue(ContentTypeKey, out contentType))
                return Encoding.UTF8;
            int charset = contentType.IndexOf(CharsetParameter, StringComparison.OrdinalIgnoreCase);
            if (charset == -1)
                return Encoding.UTF8;
            int equals = contentType.IndexOf('=', charset);
            if (equals == -1)
                return Encoding.UTF8;
            string name = contentType.Substring(equals + 1).Trim().Trim('\'', '"').Trim();
            int semicolon = name.IndexOf(';');
            if (semicolon > -1)
                name = name.Substring(0, semicolon);
            try
            {
                return Encoding.GetEncoding(name);
            }
            catch (ArgumentException)
            {
                Debug.Log("Unsupported encoding: '" + name + "'");
            }
            catch (NotSupportedException)
            {
                Debug.Log("Unsupported encoding: '" + name + "'");
            }
            return Encoding.UTF8;
        }

        // A copy of the downloaded data; empty before the end.
        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A new texture holding the downloaded image (an 8 x 8 error image before the end or for
        // bytes that are no PNG or JPEG); null for a cached download.
        public Texture2D texture
        {
            get { return GetTexture(false); }
        }

        // The same, without the copy of the pixels that scripts could read.
        public Texture2D unreadableTexture
        {
            get { return GetTexture(true); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Texture2D GetTexture(bool markNonReadable);

        // Decodes the finished download's image into the texture (its size and format follow the
        // image); nothing before the end.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void LoadImageIntoTexture(Texture2D tex);

        // A new 3-D clip that plays the downloaded sound once the download is done.
        public AudioClip audioClip
        {
            get { return GetAudioClip(true); }
        }

        public AudioClip GetAudioClip(bool threeD)
        {
            return GetAudioClip(threeD, false);
        }

        public AudioClip GetAudioClip(bool threeD, bool stream)
        {
            return GetAudioClip(threeD, stream, AudioType.Unknown);
        }

        // A new clip over the download: streamed while it arrives, or played once it is done. The
        // type comes from the URL's extension when it is Unknown; null when the clip cannot take
        // the download (an unknown type, a streamed tracker module, Ogg Vorbis on this platform).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AudioClip GetAudioClip(bool threeD, bool stream, AudioType audioType);

        // The finished download as an Ogg Vorbis clip; this platform makes none (null, an error
        // is logged).
        public extern AudioClip oggVorbis
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The texture of a download of the URL as it is now, without waiting.
        public static Texture2D DownloadTexture(string url)
        {
            WWW www = new WWW(url);
            return www.texture;
        }

        // Bytes downloaded; 0 before the end.
        public extern int size
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The error text, or null.
        public extern string error
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The data as text when a download of the URL is done at once, else "".
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetURL(string url);

        public extern float progress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float uploadProgress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Web-bundle files load only in the web player; this logs so.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void LoadKestoWeb();

        public extern string url
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The bundle loaded from the finished download (plain or cached); null before.
        public extern AssetBundle assetBundle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern ThreadPriority threadPriority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static WWW LoadFromCacheOrDownload(string url, int version)
        {
            return LoadFromCacheOrDownload(url, version, 0);
        }

        public static WWW LoadFromCacheOrDownload(string url, int version, uint crc)
        {
            return new WWW(url, version, crc);
        }
    }
}
