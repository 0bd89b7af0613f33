using System;
using System.Diagnostics;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Text;

namespace KestoEngine
{
    // Formats managed stack traces and exceptions for the engine log, and cleans the runtime's
    // trace text so that every frame reads "Namespace.Class.Method (Args) (at File:Line)".
    public static class StackTraceUtility
    {
        static string projectFolder = "";

        const string RethrowPrefix = "Rethrow as ";
        const string UnmanagedFramePrefix = "in (unmanaged)";
        const string NativeWrapperMarker = "(wrapper managed-to-native)";
        const string DelegateWrapperMarker = "(wrapper delegate-invoke)";
        const string MissingMethodMarker = "at <0x00000> <unknown method>";
        const string StopMarker = "KestoEditor.EditorGUIUtility:RenderGameViewCameras";
        const string FramePrefix = "at ";
        const string LocationOpener = " (at ";
        const string LocationCutMarker = " (at";
        const string FileLocationMarker = "  in ";
        // The runtime's text for a frame without source information: the module id in angle
        // brackets (32 hex digits), or the older placeholder file name.
        const string NoSourceSuffixStart = "  in <";
        const string NoSourceSuffixEnd = ">:0";
        const string OldNoSourceSuffix = "  in <filename unknown>:0";
        const int ModuleIdLength = 32;

        static readonly string[] hiddenFramePrefixes = {
            "KestoEditor.",
            "KestoEngine.",
            "System.",
            "KestoScript.Lang.",
            "Microsoft",
            "KestoEngine.SetupCoroutine",
        };

        public static void SetProjectFolder(string folder)
        {
            projectFolder = folder;
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public static string ExtractStackTrace()
        {
            StackTrace trace = new StackTrace(1, true);
            return FormatStackTrace(trace);
        }

        public static string ExtractExceptionText(object exception)
        {
            string message = "";
            string stackTrace = "";
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + "\n" + stackTrace;
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public static void ExtractStringFromExceptionInternal(object exceptiono, out string message, out string stackTrace)
        {
            if (exceptiono == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with null exception");
            Exception exception = exceptiono as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an argument which is not of type System.Exception.");

            string ownTrace = exception.StackTrace;
            StringBuilder builder = new StringBuilder(ownTrace == null ? 512 : ownTrace.Length * 2);
            message = "";
            string traceText = "";

            for (Exception e = exception; e != null; e = e.InnerException)
            {
                string frames = e.StackTrace ?? "";
                if (traceText.Length == 0)
                    traceText = frames;
                else
                    traceText = frames + "\n" + traceText;

                string typeText = e.GetType().Name;
                string ownMessage = e.Message ?? "";
                if (ownMessage.Trim().Length != 0)
                    typeText = typeText + ": " + ownMessage;
                message = typeText;

                if (e.InnerException != null)
                    traceText = RethrowPrefix + typeText + "\n" + traceText;
            }

            builder.Append(traceText + "\n");
            builder.Append(FormatStackTrace(new StackTrace(1, true)));
            stackTrace = builder.ToString();
        }

        public static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return String.Empty;

            string[] lines = oldString.Split('\n');
            StringBuilder builder = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; i++)
                lines[i] = lines[i].Trim();

            for (int i = 0; i < lines.Length; i++)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n')
                    continue;
                if (line.StartsWith(UnmanagedFramePrefix))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(StopMarker))
                    break;

                if (stripEngineInternalInformation && i < lines.Length - 1 && IsHiddenFrameLine(line))
                {
                    if (IsHiddenFrameLine(lines[i + 1]))
                        continue;
                    int cut = line.IndexOf(LocationCutMarker);
                    if (cut != -1)
                        line = line.Substring(0, cut);
                }

                if (line.IndexOf(NativeWrapperMarker) != -1 || line.IndexOf(DelegateWrapperMarker) != -1 || line.IndexOf(MissingMethodMarker) != -1)
                    continue;
                if (stripEngineInternalInformation && line.StartsWith("[") && line.EndsWith("]"))
                    continue;

                if (line.StartsWith(FramePrefix))
                    line = line.Remove(0, FramePrefix.Length);

                int offsetStart = line.IndexOf("[0x");
                if (offsetStart != -1)
                {
                    int offsetEnd = line.IndexOf("]", offsetStart);
                    if (offsetEnd > offsetStart)
                        line = line.Remove(offsetStart, offsetEnd - offsetStart + 1);
                }

                line = RemoveNoSourceSuffixes(line);
                // An empty folder cannot be replaced: the runtime's Replace refuses it.
                if (projectFolder.Length != 0)
                    line = line.Replace(projectFolder, "");
                line = line.Replace('\\', '/');

                int location = line.LastIndexOf(FileLocationMarker);
                if (location != -1)
                {
                    line = line.Remove(location, FileLocationMarker.Length);
                    line = line.Insert(location, LocationOpener);
                    line = line + ")";
                }

                builder.Append(line + "\n");
            }
            return builder.ToString();
        }

        static bool IsHexDigit(char c)
        {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        }

        static string RemoveNoSourceSuffixes(string line)
        {
            line = line.Replace(OldNoSourceSuffix, "");
            int start = line.IndexOf(NoSourceSuffixStart);
            while (start != -1)
            {
                int idStart = start + NoSourceSuffixStart.Length;
                int end = idStart + ModuleIdLength;
                bool matches = end + NoSourceSuffixEnd.Length <= line.Length && String.CompareOrdinal(line, end, NoSourceSuffixEnd, 0, NoSourceSuffixEnd.Length) == 0;
                for (int k = idStart; matches && k < end; k++)
                    matches = IsHexDigit(line[k]);
                if (matches)
                {
                    line = line.Remove(start, end + NoSourceSuffixEnd.Length - start);
                    start = line.IndexOf(NoSourceSuffixStart, start);
                }
                else
                {
                    start = line.IndexOf(NoSourceSuffixStart, start + 1);
                }
            }
            return line;
        }

        public static bool IsHiddenFrameLine(object line)
        {
            string text = (string)line;
            for (int i = 0; i < hiddenFramePrefixes.Length; i++)
            {
                if (text.StartsWith(hiddenFramePrefixes[i]))
                    return true;
            }
            return false;
        }

        public static string FormatStackTrace(StackTrace stackTrace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; i++)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type type = method.DeclaringType;
                if (type == null)
                    continue;

                string ns = type.Namespace;
                if (!String.IsNullOrEmpty(ns))
                {
                    builder.Append(ns);
                    builder.Append(".");
                }
                builder.Append(type.Name);
                builder.Append(":");
                builder.Append(method.Name);
                builder.Append("(");

                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; p++)
                {
                    if (p != 0)
                        builder.Append(", ");
                    builder.Append(parameters[p].ParameterType.Name);
                }
                builder.Append(")");

                string fileName = frame.GetFileName();
                if (fileName != null && !(type.Name == "Debug" && type.Namespace == "KestoEngine"))
                {
                    builder.Append(" (at ");
                    if (fileName.StartsWith(projectFolder, StringComparison.Ordinal))
                        fileName = fileName.Substring(projectFolder.Length);
                    builder.Append(fileName);
                    builder.Append(":");
                    builder.Append(frame.GetFileLineNumber().ToString());
                    builder.Append(")");
                }
                builder.Append("\n");
            }
            return builder.ToString();
        }
    }
}
