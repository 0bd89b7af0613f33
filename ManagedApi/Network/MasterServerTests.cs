using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // Steps of the native host-list test: register this server, ask for the list, describe it.
    public static class MasterServerScenario
    {
        public static void Register()
        {
            MasterServer.RegisterHost("Kesto Test", "Test Game");
        }

        public static void Request()
        {
            MasterServer.RequestHostList("Kesto Test");
        }

        public static string Describe()
        {
            string text = "";
            foreach (HostData host in MasterServer.PollHostList())
                text += string.Format("{0}|{1}|{2}/{3}|port {4}|nat {5}|password {6}|comment '{7}'|addresses {8}|guid {9};", host.gameType, host.gameName,
                    host.connectedPlayers, host.playerLimit, host.port, host.useNat, host.passwordProtected, host.comment, host.ip.Length, host.guid);
            return text;
        }
    }

    // Run with a master server client in its slot (the native fixture's), no server running.
    public class MasterServerTests
    {
        public static void TestTheEndpointRateAndDedicatedFlagReadBackWhatWasSet()
        {
            string address = MasterServer.ipAddress;
            int port = MasterServer.port;
            MasterServer.ipAddress = "127.0.0.9";
            MasterServer.port = 23466;
            Check.Equal("127.0.0.9", MasterServer.ipAddress);
            Check.Equal(23466, MasterServer.port);
            MasterServer.ipAddress = "localhost:23467";
            Check.Equal("127.0.0.1", MasterServer.ipAddress, "localhost with a port");
            Check.Equal(23467, MasterServer.port);
            foreach (string text in new[] { "1" + new string('0', 40), "127.0.0.1:" + new string('5', 20), null })
            {
                LogProbe.Clear();
                MasterServer.ipAddress = text;
                Check.Equal("127.0.0.1", MasterServer.ipAddress, "a text past its bounds changes nothing");
                Check.Equal(23467, MasterServer.port);
                Check.Equal(1, LogProbe.Count("Cannot resolve master server address"), "refused like an unknown host");
            }
            MasterServer.ipAddress = address;
            MasterServer.port = port;
            Check.Equal(10, MasterServer.updateRate, "the default rate");
            MasterServer.updateRate = 25;
            Check.Equal(25, MasterServer.updateRate);
            MasterServer.updateRate = 10;
            Check.False(MasterServer.dedicatedServer, "not dedicated by default");
            MasterServer.dedicatedServer = true;
            Check.True(MasterServer.dedicatedServer);
            MasterServer.dedicatedServer = false;
        }

        public static void TestRefusalsAreLoggedAndAPollBeforeAnyAnswerIsEmpty()
        {
            HostData[] hosts = MasterServer.PollHostList();
            Check.True(hosts != null && hosts.Length == 0, "an empty array");
            var cases = new[] {
                new { type = "", name = "Name", logged = "Empty game type given during host registration, aborting" },
                new { type = (string)null, name = "Name", logged = "Empty game type given during host registration, aborting" },
                new { type = "Type", name = "", logged = "Empty game name given during host registration, aborting" },
                new { type = "Type", name = "Name", logged = "It's not possible to register a host until it is running." },
            };
            foreach (var c in cases)
            {
                LogProbe.Clear();
                MasterServer.RegisterHost(c.type, c.name);
                Check.Equal(1, LogProbe.Count(c.logged), c.logged);
            }
            foreach (string type in new[] { "", null })
            {
                LogProbe.Clear();
                MasterServer.RequestHostList(type);
                Check.Equal(1, LogProbe.Count("Empty game type given in QueryHostList(), aborting query."));
            }
            MasterServer.ClearHostList();
            MasterServer.UnregisterHost();
            Check.Equal(0, MasterServer.PollHostList().Length);
        }

        public static void TestHostFlagsReadAnyNonZeroAsTrueAndStoreOne()
        {
            var host = new HostData();
            foreach (string field in new[] { "m_Nat", "m_PasswordProtected" })
            {
                FieldInfo info = typeof(HostData).GetField(field, BindingFlags.NonPublic | BindingFlags.Instance);
                info.SetValue(host, 5);
                Check.True(field == "m_Nat" ? host.useNat : host.passwordProtected, field);
                host.useNat = true;
                host.passwordProtected = true;
                Check.Equal(1, (int)info.GetValue(host), field);
                host.useNat = false;
                host.passwordProtected = false;
                Check.Equal(0, (int)info.GetValue(host), field);
            }
        }
    }
}
