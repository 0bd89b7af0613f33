using System;
using System.Text;
using KestoEngine;

namespace KestoEngineTests
{
    public class WebFormTests
    {
        public static void TestTextFieldsAreUrlEncoded()
        {
            WebForm form = new WebForm();
            form.AddTextField("name", "a b");
            form.AddTextField("n", 12);
            Check.Equal("name=a+b&n=12", Encoding.ASCII.GetString(form.body));
            Check.Equal("application/x-www-form-urlencoded", (string)form.requestHeaders["Content-Type"]);
        }
    }
}
