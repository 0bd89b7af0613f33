using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // A stored crash report of an earlier run.
    public sealed class CrashReport
    {
        static List<CrashReport> internalReports;
        static object reportsLock = new object();

        readonly string id;
        public readonly string text;
        public readonly DateTime time;

        CrashReport(string id, DateTime time, string text)
        {
            this.id = id;
            this.time = time;
            this.text = text;
        }

        static int Compare(CrashReport c1, CrashReport c2)
        {
            long t1 = c1.time.Ticks;
            long t2 = c2.time.Ticks;
            if (t1 > t2)
                return 1;
            if (t1 < t2)
                return -1;
            return 0;
        }

        static void PopulateReports()
        {
            lock (reportsLock)
            {
                if (internalReports != null)
                    return;
                string[] ids = GetReports();
                internalReports = new List<CrashReport>(ids.Length);
                foreach (string id in ids)
                {
                    double secondsSinceEpoch;
                    string text;
                    GetReportData(id, out secondsSinceEpoch, out text);
                    DateTime time = new DateTime(1970, 1, 1).AddSeconds(secondsSinceEpoch);
                    internalReports.Add(new CrashReport(id, time, text));
                }
                internalReports.Sort(Compare);
            }
        }

        // Every stored report, oldest first; a copy.
        public static CrashReport[] allReports
        {
            get
            {
                PopulateReports();
                lock (reportsLock)
                {
                    return internalReports.ToArray();
                }
            }
        }

        public static CrashReport newestReport
        {
            get
            {
                PopulateReports();
                lock (reportsLock)
                {
                    return internalReports.Count > 0 ? internalReports[internalReports.Count - 1] : null;
                }
            }
        }

        public static void DeleteAll()
        {
            foreach (CrashReport report in allReports)
                report.Delete();
        }

        public void Delete()
        {
            if (RemoveReport(id))
            {
                lock (reportsLock)
                {
                    internalReports.Remove(this);
                }
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string[] GetReports();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetReportData(string id, out double secondsSinceEpoch, out string text);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool RemoveReport(string id);
    }
}
