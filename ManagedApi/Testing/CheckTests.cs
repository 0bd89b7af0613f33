using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class CheckTests
    {
        public static void TestChecksPassAndFail()
        {
            Check.Equal(3, 1 + 2);
            Check.Near(1.0, 1.0 + 1e-9, 1e-6);
            Check.Same(float.NaN, float.NaN);
            Check.Throws<CheckFailedException>(() => Check.Equal(1, 2));
            Check.Throws<CheckFailedException>(() => Check.Same(0.0f, -0.0f));
            Check.Throws<CheckFailedException>(() => Check.Throws<ArgumentException>(() => {}));
        }

        // Formatting goes through the class libraries' native helper, which the runtime's
        // configuration must map.
        public static void TestNumbersFormat()
        {
            Check.Equal("12", (12).ToString());
            Check.Equal("1.5 x", string.Format("{0:F1} {1}", 1.5f, "x"));
        }

        public static void TestEngineAssemblyIsReachable()
        {
            Check.True(typeof(StackTraceUtility).Assembly.GetName().Name == "KestoEngine");
        }
    }
}
