using System;
using System.IO;
using System.Net;
using System.Text;
using KestoEngine;

// Sends a play log in the query of one HTTP request to the report address of the game's
// settings, and writes the answer to the log. Nothing is sent while the address is empty.
// Each request keeps its own buffer and stream, so answers arriving together stay apart.
public static class PlayLogUploader
{
    public const int BlockSize = 1024;

    // Where the escaped text, the address and the answers are written; answers arrive on
    // worker threads.
    public static Action<object> log = Debug.Log;

    // Marks the escaping leaves that some servers read otherwise; replaced after escaping.
    static readonly string[][] Replacements = {
        new[] { "'", "%27" },
        new[] { "(", "%28" },
        new[] { ")", "%29" },
    };

    // One answer being read.
    sealed class Exchange
    {
        public HttpWebRequest request;
        public Stream stream;
        public MemoryStream received = new MemoryStream();
        public byte[] readBuffer = new byte[BlockSize];
    }

    // Percent-escaping of a URI data string: UTF-8 bytes; letters, figures and - _ . ! ~ * ' ( )
    // stay, every other byte becomes %XX in upper-case hexadecimal.
    public static string Escape(string text)
    {
        StringBuilder escaped = new StringBuilder();
        foreach (byte b in Encoding.UTF8.GetBytes(text))
        {
            char c = (char)b;
            bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                "-_.!~*'()".IndexOf(c) >= 0;
            if (keep)
                escaped.Append(c);
            else
                escaped.Append('%').Append(b.ToString("X2"));
        }
        return escaped.ToString();
    }

    // The query text: the escaping, then the three replacements in order.
    public static string EscapeForQuery(string text)
    {
        string escaped = Escape(text);
        foreach (string[] pair in Replacements)
            escaped = escaped.Replace(pair[0], pair[1]);
        return escaped;
    }

    public static void Post(string text)
    {
        string prefix = GameSettings.reportUrl;
        if (string.IsNullOrEmpty(prefix))
            return;
        log(Escape(text));
        string url = prefix + EscapeForQuery(text);
        log(url);
        try
        {
            // Only http and https addresses make a web request; anything else sends nothing.
            Uri address = new Uri(url);
            if (address.Scheme != Uri.UriSchemeHttp && address.Scheme != Uri.UriSchemeHttps)
                return;
            HttpWebRequest request = WebRequest.CreateHttp(address);
            request.Method = GameSettings.reportMethod;
            Exchange exchange = new Exchange();
            exchange.request = request;
            request.BeginGetResponse(OnResponse, exchange);
        }
        catch (Exception)
        {
            // A failed upload is not reported to the game.
        }
    }

    public static void OnResponse(IAsyncResult result)
    {
        Exchange exchange = (Exchange)result.AsyncState;
        try
        {
            WebResponse response = exchange.request.EndGetResponse(result);
            exchange.stream = response.GetResponseStream();
            exchange.stream.BeginRead(exchange.readBuffer, 0, exchange.readBuffer.Length, OnRead, exchange);
        }
        catch (Exception)
        {
            Close(exchange);
        }
    }

    public static void OnRead(IAsyncResult result)
    {
        Exchange exchange = (Exchange)result.AsyncState;
        try
        {
            int n = exchange.stream.EndRead(result);
            if (n > 0)
            {
                exchange.received.Write(exchange.readBuffer, 0, n);
                exchange.stream.BeginRead(exchange.readBuffer, 0, exchange.readBuffer.Length, OnRead, exchange);
                return;
            }
            // The answer as text: its bytes read as UTF-8.
            log(Encoding.UTF8.GetString(exchange.received.ToArray()));
        }
        catch (Exception)
        {
        }
        Close(exchange);
    }

    static void Close(Exchange exchange)
    {
        try
        {
            if (exchange.stream != null)
                exchange.stream.Close();
            exchange.received.Close();
        }
        catch (Exception)
        {
        }
    }
}
