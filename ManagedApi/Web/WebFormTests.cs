using System;
using System.Collections;
using System.Text;
using KestoEngine;

namespace KestoEngineTests
{
    public class WebFormTests
    {
        static readonly byte[] kPngSignature = { 137, 80, 78, 71, 13, 10, 26, 10 };

        static string ContentType(WebForm form)
        {
            Hashtable headers = form.requestHeaders;
            Check.Equal(1, headers.Count);
            return (string)headers["Content-Type"];
        }

        static string Boundary(WebForm form)
        {
            const string prefix = "multipart/form-data; boundary=\"";
            string type = ContentType(form);
            Check.True(type.StartsWith(prefix, StringComparison.Ordinal) && type.EndsWith("\"", StringComparison.Ordinal), type);
            return type.Substring(prefix.Length, type.Length - prefix.Length - 1);
        }

        static string Body(WebForm form)
        {
            return Encoding.UTF8.GetString(form.body);
        }

        public static void TestBoundariesAreFortyLettersOrDigitsDrawnFromTheEngineGenerator()
        {
            KestoEngine.Random.seed = 77;
            WebForm first = new WebForm();
            int afterForm = KestoEngine.Random.Range(0, 1000000);
            KestoEngine.Random.seed = 77;
            for (int i = 0; i < 40; i++)
                KestoEngine.Random.Range(0, 2);
            Check.Equal(afterForm, KestoEngine.Random.Range(0, 1000000), "a form draws 40 values");

            KestoEngine.Random.seed = 77;
            WebForm second = new WebForm();
            first.AddFileField("f", new byte[0]);
            second.AddFileField("f", new byte[0]);
            Check.Equal(Boundary(first), Boundary(second), "a seeded generator repeats the boundary");

            bool[] seen = new bool[128];
            for (int n = 0; n < 50; n++)
            {
                WebForm form = new WebForm();
                form.AddFileField("f", new byte[0]);
                string boundary = Boundary(form);
                Check.Equal(40, boundary.Length);
                foreach (char c in boundary)
                {
                    Check.True((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'), boundary);
                    seen[c] = true;
                }
            }
            Check.True(seen['0'] && seen['9'] && seen['A'] && seen['Z'] && seen['a'] && seen['z'], "the ends of the three ranges are drawn");
        }

        public static void TestTextFieldsAreUrlEncoded()
        {
            WebForm empty = new WebForm();
            Check.Equal(0, empty.body.Length);
            Check.Equal("application/x-www-form-urlencoded", ContentType(empty));

            WebForm form = new WebForm();
            form.AddTextField("name", "a b");
            form.AddTextField("n&m=\u00e9", "x=1&y");
            form.AddTextField("count", 12);
            form.AddTextField("latin", "\u00e9", Encoding.GetEncoding("iso-8859-1"));
            Check.Equal("name=a+b&n%26m%3d%c3%a9=x%3d1%26y&count=12&latin=%e9", Body(form));
            Check.Equal("application/x-www-form-urlencoded", ContentType(form));
            Check.Equal(Body(form), Body(form), "the body is built anew on each read");
        }

        public static void TestMultipartBodyOfOneTextFieldAndOneFile()
        {
            WebForm form = new WebForm();
            form.AddTextField("name", "v\u00e9");
            form.AddFileField("upload", new byte[] { 1, 2, 3 }, "a.bin", "application/x-test");
            string b = Boundary(form);
            string expected =
                "\r\n--" + b + "\r\n" +
                "Content-Type: text/plain; charset=\"utf-8\"\r\n" +
                "Content-disposition: form-data; name=\"name\"\r\n" +
                "\r\n" +
                "v\u00e9" +
                "\r\n--" + b + "\r\n" +
                "Content-Type: application/x-test\r\n" +
                "Content-disposition: form-data; name=\"upload\"; filename=\"a.bin\"\r\n" +
                "\r\n" +
                "\x01\x02\x03" +
                "\r\n--" + b + "--\r\n";
            Check.Equal(expected, Body(form));
        }

        public static void TestFileFieldDefaultsAndPngDetection()
        {
            byte[] png = new byte[9];
            Array.Copy(kPngSignature, png, 8);
            byte[] signatureOnly = (byte[])kPngSignature.Clone();

            WebForm form = new WebForm();
            form.AddFileField("image", png);
            form.AddFileField("short", signatureOnly);
            form.AddFileField("named", png, "given.name");
            string body = Body(form);
            Check.True(body.Contains("Content-Type: image/png\r\nContent-disposition: form-data; name=\"image\"; filename=\"image.png\""), body);
            Check.True(body.Contains("Content-Type: application/octet-stream\r\nContent-disposition: form-data; name=\"short\"; filename=\"short.dat\""), body);
            Check.True(body.Contains("Content-Type: image/png\r\nContent-disposition: form-data; name=\"named\"; filename=\"given.name\""), body);

            // The contents are kept by reference.
            WebForm byReference = new WebForm();
            byte[] data = { 65, 66 };
            byReference.AddFileField("f", data, "f", "text/x");
            data[1] = 67;
            Check.True(Body(byReference).Contains("\r\n\r\nAC\r\n--"), Body(byReference));
        }

        public static void TestHeaderWordsForNamesThatNeedThem()
        {
            string[,] cases =
            {
                { "plain_name-1", "plain_name-1" },
                { "\u00e9t\u00e9", "=?utf-8?Q?=C3=A9t=C3=A9?=" },
                { "=?x?=", "=?utf-8?Q?=3D=3Fx=3F=3D?=" },
                { "a b", "a b" },
                // A quotation mark or a line break would end the parameter or the header.
                { "a\"; x=\"y", "=?utf-8?Q?a=22=3B_x=3D=22y?=" },
                { "a\r\nX: y", "=?utf-8?Q?a=0D=0AX=3A_y?=" },
            };
            for (int i = 0; i < cases.GetLength(0); i++)
            {
                WebForm form = new WebForm();
                form.AddFileField(cases[i, 0], new byte[] { 0 }, cases[i, 0], "text/x");
                string expected = "name=\"" + cases[i, 1] + "\"; filename=\"" + cases[i, 1] + "\"\r\n\r\n";
                Check.True(Body(form).Contains(expected), "name " + cases[i, 1] + ": " + Body(form));
            }
        }

        public static void TestFailedAdditions()
        {
            WebForm form = new WebForm();
            Check.Throws<NullReferenceException>(() => form.AddFileField("f", null));
            string b = Boundary(form);
            Check.Equal("\r\n--" + b + "--\r\n", Body(form), "a failed file field still switches to multipart");

            Check.Throws<ArgumentException>(() => form.AddFileField("f", new byte[1], "f", "text/x\r\nX-Injected: 1"));
            Check.Equal("\r\n--" + b + "--\r\n", Body(form), "a refused media type adds nothing");

            // A failed text field leaves the form as it was, so later names keep their values.
            WebForm text = new WebForm();
            text.AddTextField("a", "1");
            Check.Throws<NullReferenceException>(() => text.AddTextField("b", "2", null));
            Check.Throws<ArgumentException>(() => text.AddTextField("c", (string)null));
            text.AddTextField("d", "4");
            Check.Equal("a=1&d=4", Body(text));
            text.AddFileField("e", new byte[] { 53 }, "e", "text/x");
            string mb = Boundary(text);
            Check.True(Body(text).EndsWith("name=\"d\"\r\n\r\n4\r\n--" + mb + "\r\n"
                + "Content-Type: text/x\r\nContent-disposition: form-data; name=\"e\"; filename=\"e\"\r\n\r\n5\r\n--" + mb + "--\r\n", StringComparison.Ordinal), Body(text));
        }
    }
}
