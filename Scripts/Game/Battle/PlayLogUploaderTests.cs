using System;
using System.Collections.Generic;
using System.Net;
using System.Net.Sockets;
using System.Text;
using System.Threading;
using KestoEngine;

namespace KestoEngineTests
{
    public static class PlayLogUploaderTests
    {
        // An HTTP server on 127.0.0.1 at a free port: it takes `expected` requests, keeps their
        // request lines, and once all have arrived answers them in turn, block by block, so the
        // answers are read at the same time.
        sealed class Server : IDisposable
        {
            readonly TcpListener listener = new TcpListener(IPAddress.Loopback, 0);
            readonly Thread thread;
            public readonly List<string> requestLines = new List<string>();
            public Exception failure;

            public Server(int expected, Func<int, string> body)
            {
                listener.Start();
                thread = new Thread(() => Serve(expected, body));
                thread.IsBackground = true;
                thread.Start();
            }

            public string Prefix { get { return "http://127.0.0.1:" + ((IPEndPoint)listener.LocalEndpoint).Port + "/report?log="; } }

            void Serve(int expected, Func<int, string> body)
            {
                try
                {
                    var clients = new List<TcpClient>();
                    for (int i = 0; i < expected; ++i)
                    {
                        TcpClient client = listener.AcceptTcpClient();
                        clients.Add(client);
                        string head = ReadHead(client.GetStream());
                        lock (requestLines)
                            requestLines.Add(head.Substring(0, head.IndexOf("\r\n", StringComparison.Ordinal)));
                    }
                    var answers = new List<byte[]>();
                    for (int i = 0; i < expected; ++i)
                    {
                        byte[] payload = Encoding.UTF8.GetBytes(body(i));
                        byte[] header = Encoding.ASCII.GetBytes("HTTP/1.1 200 OK\r\nContent-Length: " + payload.Length + "\r\nConnection: close\r\n\r\n");
                        clients[i].GetStream().Write(header, 0, header.Length);
                        answers.Add(payload);
                    }
                    const int piece = 700;
                    for (int at = 0; ; at += piece)
                    {
                        bool more = false;
                        for (int i = 0; i < expected; ++i)
                        {
                            if (at >= answers[i].Length)
                                continue;
                            more = true;
                            clients[i].GetStream().Write(answers[i], at, Math.Min(piece, answers[i].Length - at));
                            clients[i].GetStream().Flush();
                        }
                        if (!more)
                            break;
                        Thread.Sleep(5);
                    }
                    foreach (TcpClient client in clients)
                        client.Close();
                }
                catch (Exception e)
                {
                    failure = e;
                }
            }

            static string ReadHead(NetworkStream stream)
            {
                var head = new StringBuilder();
                while (!head.ToString().EndsWith("\r\n\r\n", StringComparison.Ordinal))
                {
                    int b = stream.ReadByte();
                    if (b < 0)
                        break;
                    head.Append((char)b);
                }
                return head.ToString();
            }

            public void Dispose()
            {
                listener.Stop();
                thread.Join(2000);
            }
        }

        // Lines the uploader writes, from any thread.
        sealed class Lines : IDisposable
        {
            readonly List<string> lines = new List<string>();
            readonly Action<object> previous = PlayLogUploader.log;
            readonly string url;

            public Lines(string previousUrl)
            {
                url = previousUrl;
                PlayLogUploader.log = line => { lock (lines) lines.Add(line.ToString()); };
            }

            public List<string> WaitFor(int count, int tries = 1000)
            {
                for (int i = 0; i < tries; ++i)
                {
                    lock (lines)
                        if (lines.Count >= count)
                            break;
                    Thread.Sleep(10);
                }
                Thread.Sleep(50);
                lock (lines)
                    return new List<string>(lines);
            }

            public void Dispose()
            {
                PlayLogUploader.log = previous;
                GameSettings.reportUrl = url;
            }
        }

        public static void TestEscaping()
        {
            var cases = new[] {
                new { text = "AZaz09-_.!~*'()", escaped = "AZaz09-_.!~*'()", query = "AZaz09-_.!~*%27%28%29" },
                new { text = "a b\"c", escaped = "a%20b%22c", query = "a%20b%22c" },
                new { text = "{\"k\":1}/?&=+#%", escaped = "%7B%22k%22%3A1%7D%2F%3F%26%3D%2B%23%25", query = "%7B%22k%22%3A1%7D%2F%3F%26%3D%2B%23%25" },
                new { text = "é\n", escaped = "%C3%A9%0A", query = "%C3%A9%0A" },
            };
            foreach (var c in cases)
            {
                Check.Equal(c.escaped, PlayLogUploader.Escape(c.text), c.text);
                Check.Equal(c.query, PlayLogUploader.EscapeForQuery(c.text), c.text);
            }
        }

        public static void TestNothingIsSentWithoutAnAddress()
        {
            using (var server = new Server(1, i => "never"))
            using (var lines = new Lines(GameSettings.reportUrl))
            {
                GameSettings.reportUrl = "";
                PlayLogUploader.Post("{\"a\":1}");
                Thread.Sleep(200);
                Check.Equal(0, lines.WaitFor(0).Count, "not even the escaped text");
                lock (server.requestLines)
                    Check.Equal(0, server.requestLines.Count);
                // Other schemes make no web request either.
                GameSettings.reportUrl = "file:///tmp/report?";
                PlayLogUploader.Post("x");
                Thread.Sleep(100);
                lock (server.requestLines)
                    Check.Equal(0, server.requestLines.Count);
            }
        }

        public static void TestOneRequestWithTheEscapedRecordAndTheAnswerLoggedOnce()
        {
            string answer = new string('x', 2990) + "0123456789";
            using (var server = new Server(1, i => answer))
            using (var lines = new Lines(GameSettings.reportUrl))
            {
                GameSettings.reportUrl = server.Prefix;
                PlayLog log = new PlayLog();
                log.enemyKey = "t 0 \"boss\" (it's)";
                string json = log.ToJson();
                PlayLogUploader.Post(json);
                List<string> seen = lines.WaitFor(3);
                Check.True(server.failure == null, "" + server.failure);
                Check.Equal(3, seen.Count, string.Join(" | ", seen.ToArray()));
                Check.Equal(PlayLogUploader.Escape(json), seen[0], "the escaped text first");
                Check.True(seen[0].Contains("%20%5C%22boss%5C%22%20(it's)") || seen[0].Contains("%20%22boss%22%20(it's)"), seen[0]);
                string query = PlayLogUploader.EscapeForQuery(json);
                Check.Equal(server.Prefix + query, seen[1], "then the address");
                Check.Equal(answer, seen[2], "the whole answer, once");
                lock (server.requestLines)
                {
                    Check.Equal(1, server.requestLines.Count);
                    Check.Equal("GET /report?log=" + query + " HTTP/1.1", server.requestLines[0]);
                    Check.False(server.requestLines[0].Contains(" ") && server.requestLines[0].Split(' ').Length != 3, "no raw space");
                }
            }
        }

        public static void TestOverlappingAnswersStayApart()
        {
            using (var server = new Server(2, i => new string(i == 0 ? 'a' : 'b', 3000)))
            using (var lines = new Lines(GameSettings.reportUrl))
            {
                GameSettings.reportUrl = server.Prefix;
                PlayLogUploader.Post("first");
                PlayLogUploader.Post("second");
                List<string> seen = lines.WaitFor(6);
                Check.True(server.failure == null, "" + server.failure);
                List<string> answers = seen.FindAll(s => s.Length == 3000);
                Check.Equal(2, answers.Count, string.Join(" | ", seen.ToArray()));
                answers.Sort(string.CompareOrdinal);
                Check.Equal(new string('a', 3000), answers[0]);
                Check.Equal(new string('b', 3000), answers[1]);
            }
        }

        public static void TestAFailedUploadIsSilent()
        {
            using (var lines = new Lines(GameSettings.reportUrl))
            {
                // A port nobody listens on.
                TcpListener probe = new TcpListener(IPAddress.Loopback, 0);
                probe.Start();
                int port = ((IPEndPoint)probe.LocalEndpoint).Port;
                probe.Stop();
                GameSettings.reportUrl = "http://127.0.0.1:" + port + "/r?";
                PlayLogUploader.Post("x");
                List<string> seen = lines.WaitFor(3, 100);
                Check.Equal(2, seen.Count, "the text and the address, no answer");
            }
        }
    }
}
