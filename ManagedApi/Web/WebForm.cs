using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace KestoEngine
{
    // The fields of an HTML form, turned into the body and headers of a POST: URL-encoded
    // while it holds text fields only, multipart as soon as a file field was added.
    public sealed class WebForm
    {
        const string kContentTypeHeader = "Content-Type";
        const string kTextMediaTypePrefix = "text/plain; charset=\"";
        const string kClosingQuote = "\"";
        const string kMultipartMediaType = "multipart/form-data; boundary=\"";
        const string kUrlEncodedMediaType = "application/x-www-form-urlencoded";
        const string kPngMediaType = "image/png";
        const string kBinaryMediaType = "application/octet-stream";
        const string kPngFileSuffix = ".png";
        const string kBinaryFileSuffix = ".dat";
        const string kEncodedWordOpener = "=?";
        const string kEncodedWordQMarker = "?Q?";
        const string kEncodedWordCloser = "?=";

        static readonly byte[] kPngSignature = { 137, 80, 78, 71, 13, 10, 26, 10 };

        List<byte[]> partData;
        List<string> partNames;
        List<string> partFileNames;
        List<string> partTypes;
        byte[] boundary;
        bool hasFileParts;

        public WebForm()
        {
            partData = new List<byte[]>();
            partNames = new List<string>();
            partFileNames = new List<string>();
            partTypes = new List<string>();
            // 40 draws mapped one to one onto '0'-'9', 'A'-'Z' and 'a'-'z'.
            boundary = new byte[40];
            for (int i = 0; i < 40; i++)
            {
                int c = Random.Range(48, 110);
                if (c > 57)
                    c += 7;
                if (c > 90)
                    c += 6;
                boundary[i] = (byte)c;
            }
        }

        public void AddTextField(string fieldName, string value)
        {
            AddTextField(fieldName, value, Encoding.UTF8);
        }

        // Encodes before appending: a failed addition leaves the four lists in step.
        public void AddTextField(string fieldName, string value, Encoding e)
        {
            string type = kTextMediaTypePrefix + e.WebName + kClosingQuote;
            byte[] data = e.GetBytes(value);
            partNames.Add(fieldName);
            partFileNames.Add(null);
            partData.Add(data);
            partTypes.Add(type);
        }

        public void AddTextField(string fieldName, int i)
        {
            AddTextField(fieldName, i.ToString());
        }

        public void AddFileField(string fieldName, byte[] contents)
        {
            AddFileField(fieldName, contents, null, null);
        }

        public void AddFileField(string fieldName, byte[] contents, string fileName)
        {
            AddFileField(fieldName, contents, fileName, null);
        }

        // The contents array is kept by reference, not copied.
        public void AddFileField(string fieldName, byte[] contents, string fileName, string mimeType)
        {
            hasFileParts = true;
            bool isPng = contents.Length > 8 && StartsWithPngSignature(contents);
            if (fileName == null)
                fileName = fieldName + (isPng ? kPngFileSuffix : kBinaryFileSuffix);
            if (mimeType == null)
                mimeType = isPng ? kPngMediaType : kBinaryMediaType;
            else if (HasControlCharacters(mimeType))
                throw new ArgumentException("The media type of a file field must not hold control characters", "mimeType");
            partNames.Add(fieldName);
            partFileNames.Add(fileName);
            partData.Add(contents);
            partTypes.Add(mimeType);
        }

        public Hashtable requestHeaders
        {
            get
            {
                Hashtable headers = new Hashtable();
                if (hasFileParts)
                    headers[kContentTypeHeader] = kMultipartMediaType + Encoding.UTF8.GetString(boundary) + kClosingQuote;
                else
                    headers[kContentTypeHeader] = kUrlEncodedMediaType;
                return headers;
            }
        }

        // Built anew on every read.
        public byte[] body
        {
            get { return hasFileParts ? MultipartBody() : UrlEncodedBody(); }
        }

        byte[] MultipartBody()
        {
            byte[] dDash = Encoding.ASCII.GetBytes("--");
            byte[] crlf = Encoding.ASCII.GetBytes("\r\n");
            byte[] contentTypeHeader = Encoding.ASCII.GetBytes(kContentTypeHeader + ": ");
            byte[] dispositionHeader = Encoding.ASCII.GetBytes("Content-disposition: form-data; name=\"");
            byte[] endQuote = Encoding.ASCII.GetBytes(kClosingQuote);
            byte[] fileNameField = Encoding.ASCII.GetBytes("; filename=\"");
            using (MemoryStream stream = new MemoryStream(1024))
            {
                for (int i = 0; i < partData.Count; i++)
                {
                    Write(stream, crlf);
                    Write(stream, dDash);
                    Write(stream, boundary);
                    Write(stream, crlf);

                    Write(stream, contentTypeHeader);
                    Write(stream, Encoding.UTF8.GetBytes(partTypes[i]));
                    Write(stream, crlf);

                    Write(stream, dispositionHeader);
                    Write(stream, Encoding.UTF8.GetBytes(HeaderWord(partNames[i])));
                    Write(stream, endQuote);

                    string fileName = partFileNames[i];
                    if (fileName != null)
                    {
                        Write(stream, fileNameField);
                        Write(stream, Encoding.UTF8.GetBytes(HeaderWord(fileName)));
                        Write(stream, endQuote);
                    }

                    Write(stream, crlf);
                    Write(stream, crlf);
                    Write(stream, partData[i]);
                }
                Write(stream, crlf);
                Write(stream, dDash);
                Write(stream, boundary);
                Write(stream, dDash);
                Write(stream, crlf);
                return stream.ToArray();
            }
        }

        byte[] UrlEncodedBody()
        {
            byte[] ampersand = Encoding.ASCII.GetBytes("&");
            byte[] equal = Encoding.ASCII.GetBytes("=");
            using (MemoryStream stream = new MemoryStream(1024))
            {
                for (int i = 0; i < partData.Count; i++)
                {
                    byte[] name = WebTranscoder.UrlEncode(Encoding.UTF8.GetBytes(partNames[i]));
                    byte[] value = WebTranscoder.UrlEncode(partData[i]);
                    if (i > 0)
                        Write(stream, ampersand);
                    Write(stream, name);
                    Write(stream, equal);
                    Write(stream, value);
                }
                return stream.ToArray();
            }
        }

        // A name that is not plain 7-bit text, that looks like an encoded word already, or that
        // would end the quoted parameter early is sent as a Q-encoded word.
        static string HeaderWord(string text)
        {
            if (WebTranscoder.IsSevenBitClean(text) && text.IndexOf(kEncodedWordOpener, StringComparison.Ordinal) < 0
                && text.IndexOf('"') < 0 && text.IndexOf('\\') < 0)
                return text;
            return kEncodedWordOpener + Encoding.UTF8.HeaderName + kEncodedWordQMarker
                + WebTranscoder.QuotedPrintableEncode(text, Encoding.UTF8) + kEncodedWordCloser;
        }

        static bool StartsWithPngSignature(byte[] contents)
        {
            for (int i = 0; i < kPngSignature.Length; i++)
            {
                if (contents[i] != kPngSignature[i])
                    return false;
            }
            return true;
        }

        static bool HasControlCharacters(string text)
        {
            for (int i = 0; i < text.Length; i++)
            {
                if (text[i] < ' ' || text[i] == '\x7f')
                    return true;
            }
            return false;
        }

        static void Write(MemoryStream stream, byte[] bytes)
        {
            stream.Write(bytes, 0, bytes.Length);
        }
    }
}
