using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace KestoEngine
{
    // A text writer whose writes go to the engine's standard output.
    public sealed class KestoLogWriter : TextWriter
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void WriteStringToKestoLog(string text);

        // Makes one and installs it as the console's standard output.
        public static void Init()
        {
            Console.SetOut(new KestoLogWriter());
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public override void Write(char value)
        {
            WriteStringToKestoLog(value.ToString());
        }

        public override void Write(string value)
        {
            if (value != null)
                WriteStringToKestoLog(value);
        }

        public override void Write(char[] buffer, int index, int count)
        {
            WriteStringToKestoLog(new string(buffer, index, count));
        }
    }
}
