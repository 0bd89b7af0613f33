using System.Globalization;
using System.Threading;

namespace KestoEngineTests
{
    // The native runner calls Reset before each test, so text forms don't depend on the
    // developer's locale or on a test that changed the culture.
    public static class TestCulture
    {
        public static void Reset()
        {
            Thread.CurrentThread.CurrentCulture = CultureInfo.InvariantCulture;
            Thread.CurrentThread.CurrentUICulture = CultureInfo.InvariantCulture;
        }
    }
}
