using System;

namespace KestoEngineTests
{
    // Raised by a failing check; the native runner reports its message and stack trace.
    public class CheckFailedException : Exception
    {
        public CheckFailedException(string message) : base(message) {}
    }

    // Checks for managed tests: each throws on failure.
    public static class Check
    {
        public static void Fail(string message)
        {
            throw new CheckFailedException(message);
        }

        public static void True(bool condition, string message = "")
        {
            if (!condition)
                Fail("expected true: " + message);
        }

        public static void False(bool condition, string message = "")
        {
            if (condition)
                Fail("expected false: " + message);
        }

        public static void Equal<T>(T expected, T actual, string message = "")
        {
            if (!object.Equals(expected, actual))
                Fail(string.Format("expected {0}, got {1}: {2}", Show(expected), Show(actual), message));
        }

        public static void NotEqual<T>(T unexpected, T actual, string message = "")
        {
            if (object.Equals(unexpected, actual))
                Fail(string.Format("expected anything but {0}: {1}", Show(unexpected), message));
        }

        // Exact float comparison by bits, so NaN equals NaN and 0 differs from -0.
        public static void Same(float expected, float actual, string message = "")
        {
            if (BitConverter.ToInt32(BitConverter.GetBytes(expected), 0) != BitConverter.ToInt32(BitConverter.GetBytes(actual), 0))
                Fail(string.Format("expected exactly {0:R}, got {1:R}: {2}", expected, actual, message));
        }

        public static void Near(double expected, double actual, double epsilon, string message = "")
        {
            bool bothNaN = double.IsNaN(expected) && double.IsNaN(actual);
            if (!bothNaN && !(Math.Abs(expected - actual) <= epsilon) && !expected.Equals(actual))
                Fail(string.Format("expected {0:R} within {1:R}, got {2:R}: {3}", expected, epsilon, actual, message));
        }

        // Runs the action and checks that it throws an exception of type E.
        public static E Throws<E>(Action action, string message = "") where E : Exception
        {
            try
            {
                action();
            }
            catch (E e)
            {
                return e;
            }
            catch (Exception e)
            {
                Fail("expected " + typeof(E).Name + ", got " + Describe(e) + ": " + message);
            }
            Fail(string.Format("expected {0}, nothing was thrown: {1}", typeof(E).Name, message));
            return null;
        }

        static string Describe(Exception e)
        {
            string text = e.GetType().Name + " (" + e.Message + ")";
            for (Exception inner = e.InnerException; inner != null; inner = inner.InnerException)
                text += " <- " + inner.GetType().Name + " (" + inner.Message + ")";
            return text;
        }

        static string Show<T>(T value)
        {
            if (value == null)
                return "null";
            if (value is float)
                return ((float)(object)value).ToString("R");
            if (value is double)
                return ((double)(object)value).ToString("R");
            return value.ToString();
        }
    }
}
