using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Security;
using System.Text;
using KestoEngine;

namespace KestoEngineTests
{
    // The canned downloads of the test runner: "test://plain", "test://latin1",
    // "test://quoted-charset", "test://failed", "test://cached", "test://denied" are done at
    // once; any other URL stays running and is recorded as "url|body|headers|cached flag".
    public static class WWWTestServer
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string LastRequest();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int LiveDownloads();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Cancels();

        // Downloads whose release waits for the main thread.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int QueuedReleases();
    }

    public class WWWTests
    {
        static object CallStatic(string name, params object[] arguments)
        {
            MethodInfo method = typeof(WWW).GetMethod(name, BindingFlags.NonPublic | BindingFlags.Static);
            Check.True(method != null, name + " exists");
            try
            {
                return method.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static Dictionary<string, string> Parse(string block)
        {
            return (Dictionary<string, string>)CallStatic("ParseResponseHeaders", block);
        }

        static string Keys(Dictionary<string, string> headers)
        {
            List<string> pairs = new List<string>();
            foreach (KeyValuePair<string, string> pair in headers)
                pairs.Add("[" + pair.Key + "]=[" + pair.Value + "]");
            pairs.Sort(StringComparer.Ordinal);
            return string.Join(",", pairs.ToArray());
        }

        public static void TestRequestsCarryTheirBodyAndFlattenedHeaders()
        {
            using (WWW get = new WWW("http://example.test/a"))
                Check.Equal("http://example.test/a|<none>|<none>|plain", WWWTestServer.LastRequest(), "a GET has no body and no headers");

            Hashtable headers = new Hashtable();
            headers["X-B"] = "two";
            headers["X-A"] = 1;
            using (WWW post = new WWW("http://example.test/b", Encoding.ASCII.GetBytes("k=v"), headers))
                Check.Equal("http://example.test/b|k=v|X-A: 1\nX-B: two\n|plain", WWWTestServer.LastRequest(), "body and headers as text");

            // A trailing name without a value is ignored.
            WWW odd = new WWW("http://example.test/c");
            MethodInfo init = typeof(WWW).GetMethod("InitWWW", BindingFlags.NonPublic | BindingFlags.Instance);
            odd.Dispose();
            init.Invoke(odd, new object[] { "http://example.test/d", new byte[] { 65 }, new string[] { "A", "1", "B" } });
            Check.Equal("http://example.test/d|A|A: 1\n|plain", WWWTestServer.LastRequest(), "unpaired name dropped");
            odd.Dispose();
        }

        public static void TestHeadersThatWouldBreakTheRequestAreDropped()
        {
            LogProbe.Clear();
            Hashtable headers = new Hashtable();
            headers["X-Ok"] = "fine";
            headers["X-Bad"] = "v\r\nInjected: yes";
            headers["Bad:Name"] = "x";
            headers["Bad Name"] = "x";
            using (WWW post = new WWW("http://example.test/e", new byte[] { 1 }, headers))
                Check.Equal("http://example.test/e|\u0001|X-Ok: fine\n|plain", WWWTestServer.LastRequest(), "only the clean header is sent");
            Check.Equal(3, LogProbe.Count("a request header with an invalid name or value was dropped"), "one error per dropped header");
            Check.Equal(0, LogProbe.Count("Injected"), "the value is not logged");
        }

        public static void TestHeadersToArray()
        {
            Check.True(CallStatic("HeadersToArray", new object[] { null }) == null, "null table gives null");
            Hashtable table = new Hashtable();
            table["Name"] = 7;
            string[] flat = (string[])CallStatic("HeadersToArray", table);
            Check.Equal(2, flat.Length, "twice the count");
            Check.Equal("Name", flat[0], "key text");
            Check.Equal("7", flat[1], "value text");
            table["Name"] = null;
            Check.Throws<NullReferenceException>(() => CallStatic("HeadersToArray", table), "a null value");
        }

        public static void TestResponseHeaderParsing()
        {
            string[][] cases = new string[][] {
                new string[] { "HTTP/1.1 200 OK\r\nContent-Type: text/plain\nX-Empty: ", "[CONTENT-TYPE]=[text/plain],[STATUS]=[HTTP/1.1 200 OK],[X-EMPTY]=[]" },
                new string[] { "A:b\n: empty key\nB:  two spaces \n", "[B]=[ two spaces ],[]=[empty key]" },
                new string[] { "X: 1\nHTTP/1.0 500 Later\n", "[X]=[1]" },
                new string[] { "x-one: 1\r\nX-ONE: 2\r\n", "[X-ONE]=[2]" },
                new string[] { "HTTP/1.1 204\n\n continued\nHTTP/1.1 200: odd", "[HTTP/1.1 200]=[odd],[STATUS]=[HTTP/1.1 204]" },
                new string[] { "", "" },
            };
            foreach (string[] c in cases)
                Check.Equal(c[1], Keys(Parse(c[0])), c[0]);
            Check.Throws<ArgumentException>(() => Parse(null), "a null block");
        }

        // Keys are upper-cased and the status prefix compared with the current culture's rules:
        // Turkish ones give a dotted capital I; a key without an i is the same in every culture.
        public static void TestResponseHeadersUnderATurkishCulture()
        {
            System.Threading.Thread.CurrentThread.CurrentCulture = new System.Globalization.CultureInfo("tr-TR");
            Check.Equal("[CONTENT-TYPE]=[text/plain],[STATUS]=[HTTP/1.1 200 OK],[X-F\u0130LE-\u0130D]=[7]",
                Keys(Parse("HTTP/1.1 200 OK\r\ncontent-type: text/plain\r\nx-file-id: 7\r\n")));
        }

        public static void TestAFinishedDownload()
        {
            using (WWW www = new WWW("test://plain"))
            {
                Check.True(www.isDone, "done");
                Check.Equal("hello", Encoding.ASCII.GetString(www.bytes), "bytes");
                Check.Equal(5, www.size, "size");
                Check.Equal("hello", www.text, "text");
                Check.True(www.error == null, "no error");
                Check.Equal("test://plain", www.url, "url");
                Check.Near(1.0, www.progress, 1e-6, "progress");
                Check.Near(1.0, www.uploadProgress, 1e-6, "upload progress");
                Dictionary<string, string> headers = www.responseHeaders;
                Check.Equal("HTTP/1.1 200 OK", headers["STATUS"], "status line");
                Check.Equal("text/plain", headers["CONTENT-TYPE"], "content type");
                Check.False(ReferenceEquals(headers, www.responseHeaders), "a new dictionary on each read");
                Check.True(www.assetBundle == null, "plain data is no bundle");
            }
            using (WWW failed = new WWW("test://failed"))
            {
                Check.Equal("404 not found", failed.error, "error text");
                Check.Equal(0, failed.bytes.Length, "no data");
            }
        }

        public static void TestTheTextEncodingComesFromTheContentType()
        {
            using (WWW latin = new WWW("test://latin1"))
                Check.Equal("caf\u00e9", latin.text, "capitals, spaces and apostrophes around the name");

            LogProbe.Clear();
            using (WWW quoted = new WWW("test://quoted-charset"))
                Check.Equal("caf\u00e9", quoted.text, "an unknown name falls back to UTF-8");
            Check.Equal(1, LogProbe.Count("Unsupported encoding: 'iso-8859-1\"'"), "the name is logged with its stray quote");
        }

        public static void TestARunningDownload()
        {
            using (WWW www = new WWW("http://example.test/slow"))
            {
                Check.False(www.isDone, "running");
                Check.True(www.bytes != null && www.bytes.Length == 0, "an empty array, not null");
                Check.Equal(0, www.size, "no size before the end");
                KestoException headers = Check.Throws<KestoException>(() => { var h = www.responseHeaders; }, "headers");
                KestoException text = Check.Throws<KestoException>(() => { var t = www.text; }, "text");
                Check.NotEqual(headers.Message, text.Message, "each property has its own text");
                Check.True(www.assetBundle == null, "no bundle yet");
                Check.Equal(ThreadPriority.Normal, www.threadPriority, "normal priority at first");
                www.threadPriority = ThreadPriority.Low;
                Check.Equal(ThreadPriority.Low, www.threadPriority, "priority kept");
            }
        }

        public static void TestDisposalCancelsReleasesAndLeavesEveryMemberRaising()
        {
            int live = WWWTestServer.LiveDownloads();
            int cancels = WWWTestServer.Cancels();
            WWW www = new WWW("http://example.test/dispose");
            Check.Equal(live + 1, WWWTestServer.LiveDownloads(), "one download");
            www.Dispose();
            Check.Equal(cancels + 1, WWWTestServer.Cancels(), "disposal cancels");
            Check.Equal(live, WWWTestServer.LiveDownloads(), "and releases");
            www.Dispose();
            Check.Equal(cancels + 1, WWWTestServer.Cancels(), "a second disposal does nothing");

            Action[] members = new Action[] {
                () => { var x = www.isDone; }, () => { var x = www.bytes; }, () => { var x = www.text; },
                () => { var x = www.responseHeaders; }, () => { var x = www.error; }, () => { var x = www.url; },
                () => { var x = www.size; }, () => { var x = www.progress; }, () => { var x = www.uploadProgress; },
                () => { var x = www.assetBundle; }, () => { var x = www.threadPriority; }, () => www.LoadKestoWeb(),
                () => www.threadPriority = ThreadPriority.High, () => { var x = www.responseHeadersString; },
                () => { var x = www.texture; }, () => { var x = www.unreadableTexture; },
                () => www.LoadImageIntoTexture(new Texture2D(2, 2)),
            };
            foreach (Action member in members)
            {
                NullReferenceException e = Check.Throws<NullReferenceException>(member, "after disposal");
                Check.Equal("WWW class has already been disposed.", e.Message, "its message");
            }
        }

        public static void TestCachedAndRefusedData()
        {
            LogProbe.Clear();
            using (WWW cached = new WWW("test://cached"))
            {
                Check.True(cached.bytes == null, "cached data is not handed out");
                Check.Equal("", cached.text, "nor as text");
            }
            Check.Equal(2, LogProbe.Count("WWWCached data can only be accessed using the assetBundle property!"), "each read logs");

            using (WWW denied = new WWW("test://denied"))
            {
                SecurityException e = Check.Throws<SecurityException>(() => { var b = denied.bytes; }, "no cross-domain access");
                Check.Equal("No valid crossdomain policy available to allow access", e.Message, "its message");
                Check.Throws<SecurityException>(() => denied.LoadKestoWeb(), "nor to load it");
            }
            Check.Throws<SecurityException>(() => WWW.GetURL("test://denied"), "nor through GetURL");
        }

        static void CheckColor(int r, int g, int b, Color actual, string message)
        {
            Check.Near(r / 255.0, actual.r, 1e-4, message + " red");
            Check.Near(g / 255.0, actual.g, 1e-4, message + " green");
            Check.Near(b / 255.0, actual.b, 1e-4, message + " blue");
            Check.Near(1.0, actual.a, 1e-4, message + " alpha");
        }

        static void CheckUnreadable(Texture2D texture, string message)
        {
            KestoException e = Check.Throws<KestoException>(() => texture.GetPixel(0, 0), message);
            Check.True(e.Message.Contains("is not readable"), message + ": " + e.Message);
        }

        // The test server's PNG is 16 x 8 with pixel (x, y) = (16 x, 32 y, 200); the decoder's error
        // image is 8 x 8 RGB24, white with a red question mark whose bottom row is red at x = 3.
        public static void TestTexturesFromDownloads()
        {
            var cases = new[] {
                new { url = "test://image.png", width = 16, height = 8, readable = true, what = "a finished PNG" },
                new { url = "test://image-running.png", width = 8, height = 8, readable = true, what = "an unfinished download" },
                new { url = "test://image-damaged.png", width = 8, height = 8, readable = true, what = "damaged bytes" },
                new { url = "test://image-denied.png", width = 16, height = 8, readable = false, what = "no cross-domain access" },
                new { url = "test://plain", width = 8, height = 8, readable = true, what = "text" },
            };
            foreach (var c in cases)
            {
                using (WWW www = new WWW(c.url))
                {
                    Texture2D texture = www.texture;
                    Check.True(texture, c.what + ": a bound texture");
                    Check.Equal(c.width, texture.width, c.what + ": width");
                    Check.Equal(c.height, texture.height, c.what + ": height");
                    Check.False(ReferenceEquals(texture, www.texture), c.what + ": a new texture each read");
                    if (!c.readable)
                    {
                        CheckUnreadable(texture, c.what);
                        continue;
                    }
                    if (c.width == 16)
                    {
                        Check.Equal(TextureFormat.ARGB32, texture.format, c.what + ": PNG pixels");
                        CheckColor(48, 160, 200, texture.GetPixel(3, 5), c.what + ": pixel (3, 5)");
                    }
                    else
                    {
                        Check.Equal(TextureFormat.RGB24, texture.format, c.what + ": the error image");
                        CheckColor(255, 0, 0, texture.GetPixel(3, 0), c.what + ": the mark");
                        CheckColor(255, 255, 255, texture.GetPixel(0, 0), c.what + ": the ground");
                    }
                    CheckUnreadable(www.unreadableTexture, c.what + ": asked unreadable");
                }
            }
            Texture2D direct = WWW.DownloadTexture("test://image.png");
            Check.Equal(16, direct.width, "DownloadTexture takes the download as it is");
        }

        public static void TestImagesDecodeIntoAScriptTexture()
        {
            // Compressed formats are replaced by the decoded image's (no device here compresses it).
            foreach (TextureFormat format in new[] { TextureFormat.RGB24, TextureFormat.DXT1, TextureFormat.DXT3, TextureFormat.DXT5, TextureFormat.PVRTC_RGB4 })
            {
                Texture2D texture = new Texture2D(4, 4, format, false);
                using (WWW www = new WWW("test://image.png"))
                    www.LoadImageIntoTexture(texture);
                Check.Equal(16, texture.width, format + ": width");
                Check.Equal(8, texture.height, format + ": height");
                Check.Equal(TextureFormat.ARGB32, texture.format, format + ": decoded format");
                CheckColor(240, 224, 200, texture.GetPixel(15, 7), format + ": top right pixel");
            }

            Texture2D kept = new Texture2D(4, 2, TextureFormat.RGB24, false);
            using (WWW running = new WWW("test://image-running.png"))
                running.LoadImageIntoTexture(kept);
            Check.Equal(4, kept.width, "an unfinished download leaves the texture as it was");

            using (WWW damaged = new WWW("test://image-damaged.png"))
                damaged.LoadImageIntoTexture(kept);
            Check.Equal(8, kept.width, "damaged bytes give the error image");
            CheckColor(255, 0, 0, kept.GetPixel(4, 0), "its mark");

            Texture2D guarded = new Texture2D(4, 4);
            using (WWW denied = new WWW("test://image-denied.png"))
                denied.LoadImageIntoTexture(guarded);
            Check.Equal(16, guarded.width, "decoded");
            CheckUnreadable(guarded, "without cross-domain access");

            using (WWW www = new WWW("test://image.png"))
            {
                NullReferenceException e = Check.Throws<NullReferenceException>(() => www.LoadImageIntoTexture(null), "no texture");
                Check.Equal("", e.Message, "an empty message");
            }
        }

        public static void TestACachedDownloadHasNoTexture()
        {
            LogProbe.Clear();
            Texture2D texture = new Texture2D(4, 4);
            using (WWW cached = new WWW("test://cached"))
            {
                Check.True(cached.texture == null, "no texture");
                Check.True(cached.unreadableTexture == null, "nor an unreadable one");
                cached.LoadImageIntoTexture(texture);
            }
            Check.Equal(4, texture.width, "the texture is left alone");
            Check.Equal(3, LogProbe.Count("WWWCached data can only be accessed using the assetBundle property!"), "each call logs");
        }

        public static void TestGetURLAndLoadKestoWeb()
        {
            int live = WWWTestServer.LiveDownloads();
            Check.Equal("hello", WWW.GetURL("test://plain"), "done at once");
            Check.Equal("", WWW.GetURL("http://example.test/never"), "not done at once");
            Check.Equal(live, WWWTestServer.LiveDownloads(), "both released");

            LogProbe.Clear();
            using (WWW www = new WWW("test://plain"))
                www.LoadKestoWeb();
            Check.Equal(1, LogProbe.Count("Requested loading kesto web file test://plain. This will only be loaded in the web player."), "logged");
            using (WWW running = new WWW("http://example.test/running"))
                running.LoadKestoWeb();
            Check.Equal(1, LogProbe.Count("Requested loading kesto web file"), "only once done");
        }

        public static void TestAFormIsPostedWithItsBodyAndContentType()
        {
            WebForm form = new WebForm();
            form.AddTextField("name", "a b");
            form.AddTextField("x", "\u00e9");
            using (WWW post = new WWW("http://example.test/form", form))
                Check.Equal("http://example.test/form|name=a+b&x=%c3%a9|Content-Type: application/x-www-form-urlencoded\n|plain",
                    WWWTestServer.LastRequest(), "the encoded body and one content-type header");
        }

        public static void TestEscaping()
        {
            Check.True(WWW.UrlEscape(null) == null, "escaping null");
            Check.Equal("", WWW.UrlEscape("", null), "the empty string even without an encoding");
            Check.True(WWW.UrlEscape("a", null) == null, "a null encoding");
            Check.Equal("a+b%c3%a9", WWW.UrlEscape("a b\u00e9"), "UTF-8 by default");
            Check.True(WWW.UrlUnescape(null) == null, "unescaping null");
            string plain = new string(new char[] { 'a', 'b' });
            Check.True(ReferenceEquals(plain, WWW.UrlUnescape(plain, null)), "nothing to decode: the same object");
            Check.Equal(" ", WWW.UrlUnescape("+"), "a plus is a space");
            Check.Equal("a b\u00e9", WWW.UrlUnescape("a+b%c3%a9"), "round trip");
        }

        public static void TestACachedDownloadHandsOutOnlyItsBundle()
        {
            bool enabled = Caching.enabled;
            // Without the cache the download starts at once (and uncached).
            Caching.enabled = false;
            LogProbe.Clear();
            using (WWW cached = WWW.LoadFromCacheOrDownload("http://example.test/hero.kesto3d", 5))
            {
                Check.Equal("http://example.test/hero.kesto3d|<none>|<none>|plain", WWWTestServer.LastRequest(), "the download behind it");
                Check.Equal("http://example.test/hero.kesto3d", cached.url, "its URL");
                Check.False(cached.isDone, "running");
                Check.True(cached.bytes == null, "no bytes");
                Check.True(cached.assetBundle == null, "no bundle yet");
            }
            Check.Equal(1, LogProbe.Count("WWWCached data can only be accessed using the assetBundle property!"), "the bytes read was refused");
            Caching.enabled = enabled;
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void DropDownloads(int count)
        {
            for (int i = 0; i < count; i++)
                new WWW("http://example.test/dropped");
        }

        public static void TestFinalizedDownloadsAreReleasedOnTheMainThreadWithoutCancelling()
        {
            int live = WWWTestServer.LiveDownloads();
            int cancels = WWWTestServer.Cancels();
            DropDownloads(20);
            Check.Equal(live + 20, WWWTestServer.LiveDownloads(), "twenty downloads");
            GC.Collect();
            GC.WaitForPendingFinalizers();
            int queued = WWWTestServer.QueuedReleases();
            Check.True(queued > 0, "finalized ones are queued");
            Check.Equal(live + 20, WWWTestServer.LiveDownloads(), "not released on the finalizer thread");
            // The next script download releases them here.
            using (WWW next = new WWW("http://example.test/next"))
                Check.Equal(live + 21 - queued, WWWTestServer.LiveDownloads(), "released on the main thread");
            Check.Equal(0, WWWTestServer.QueuedReleases(), "the queue is empty");
            Check.Equal(cancels + 1, WWWTestServer.Cancels(), "only the disposal cancelled");
        }

        public static void TestProtocolEncodingIsAscii()
        {
            Check.True(ReferenceEquals(Encoding.ASCII, WWW.protocolEncoding), "the shared ASCII object");
        }
    }
}
