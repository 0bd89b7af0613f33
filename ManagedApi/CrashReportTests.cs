using KestoEngine;

namespace KestoEngineTests
{
    // Runs over the reports the native test stores first: "first" at 100 s, "second" at 300 s,
    // one without a timestamp.
    public class CrashReportTests
    {
        public static void TestReportsRunOldestFirstAndDeleteKeepsTheCacheInStep()
        {
            CrashReport[] all = CrashReport.allReports;
            Check.Equal(3, all.Length, "report count");
            for (int i = 1; i < all.Length; i++)
                Check.True(all[i - 1].time <= all[i].time, "oldest first");
            Check.Equal(1970, all[0].time.Year, "no timestamp is 1970");
            Check.True(CrashReport.newestReport.text.Contains("second"), "newest");
            Check.Equal(300.0, (CrashReport.newestReport.time - new System.DateTime(1970, 1, 1)).TotalSeconds, "newest time");

            // The array is a copy.
            all[2] = null;
            Check.True(CrashReport.allReports[2] != null, "copy");

            CrashReport.newestReport.Delete();
            Check.True(CrashReport.newestReport.text.Contains("first"), "newest after delete");
            Check.Equal(2, CrashReport.allReports.Length, "count after delete");
            CrashReport.DeleteAll();
            Check.True(CrashReport.newestReport == null, "none left");
        }
    }
}
