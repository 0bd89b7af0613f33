using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // Run with a network manager in its slot that has started nothing.
    public class NetworkTests
    {
        static NetworkViewID ViewID(uint prefix, uint id, uint type)
        {
            object boxed = new NetworkViewID();
            foreach (var field in new[] { new { name = "m_LevelPrefix", value = prefix }, new { name = "m_ID", value = id }, new { name = "m_Type", value = type } })
                typeof(NetworkViewID).GetField(field.name, BindingFlags.NonPublic | BindingFlags.Instance).SetValue(boxed, field.value);
            return (NetworkViewID)boxed;
        }

        public static void TestViewIDsCrossAsThreeFieldsWithTheirTextForms()
        {
            Check.True(NetworkViewID.unassigned == new NetworkViewID(), "the unassigned id is all zero");
            Check.Equal("AllocatedID: 0", NetworkViewID.unassigned.ToString());
            var cases = new[] {
                new { prefix = 0u, id = 0u, type = 0u, text = "AllocatedID: 0" },
                new { prefix = 2u, id = 5u, type = 1u, text = "SceneID: 5 Level Prefix: 2" },
                new { prefix = 0u, id = 70000u, type = 0u, text = "AllocatedID: 70000" },
                new { prefix = 3u, id = 4000000000u, type = 0u, text = "AllocatedID: 4000000000" },
            };
            foreach (var c in cases)
            {
                Check.Equal(c.text, ViewID(c.prefix, c.id, c.type).ToString());
                Check.True(ViewID(c.prefix, c.id, c.type) == ViewID(c.prefix, c.id, c.type), c.text + " equals its copy");
            }
            Check.True(ViewID(2, 5, 1) != ViewID(2, 5, 0), "the kind counts");
            Check.True(ViewID(2, 5, 1) != ViewID(3, 5, 1), "the prefix counts");
            Check.Equal(new NetworkPlayer(0), ViewID(2, 5, 1).owner, "a scene view belongs to the server");
            Check.False(ViewID(2, 5, 1).isMine, "not connected, nothing is mine");
            Check.Equal(NetworkPlayer.unassigned, ViewID(0, 70000, 0).owner, "no batch holds the id");
        }

        public static void TestADisconnectedPeerHasAnEmptyConnectionArray()
        {
            Check.Equal(NetworkPeerType.Disconnected, Network.peerType);
            Check.False(Network.isServer);
            Check.False(Network.isClient);
            NetworkPlayer[] connections = Network.connections;
            Check.True(connections != null && connections.Length == 0, "an empty array, not null");
            Check.Equal(NetworkPlayer.unassigned, Network.player, "no own player");
            Check.Equal(-1, Network.GetLastPing(new NetworkPlayer(3)), "no such player");
            Check.Equal("", new NetworkPlayer(3).ipAddress, "no such player");
            Check.True(Network.time > 0, "the networking clock runs");
        }

        public static void TestConnectingToNoAddressesAnswersAnEmptyHostList()
        {
            LogProbe.Clear();
            Check.Equal(NetworkConnectionError.EmptyHostList, Network.Connect((string[])null, 25000));
            Check.Equal(NetworkConnectionError.EmptyHostList, Network.Connect(new string[0], 25000, "pw"));
            Check.Equal(NetworkPeerType.Disconnected, Network.peerType, "nothing started");
            Check.Equal(2, LogProbe.Count("Empty host IP list given in Connect"), "the manager tells why");
        }

        public static void TestEndpointTextsAreParsedWithinBoundsAndReadBack()
        {
            Check.Equal("UNASSIGNED_SYSTEM_ADDRESS", Network.proxyIP, "never set");
            Check.Equal("UNASSIGNED_SYSTEM_ADDRESS", Network.connectionTesterIP, "never set");
            Network.natFacilitatorIP = "10.0.0.5";
            Network.natFacilitatorPort = 50005;
            Check.Equal("10.0.0.5:50005", Network.natFacilitatorIP);
            Check.Equal(50005, Network.natFacilitatorPort);
            Network.proxyIP = "10.0.0.6";
            Check.Equal("10.0.0.6", Network.proxyIP, "no port in the text");
            Network.proxyPort = 70000;
            Check.Equal(70000 & 0xFFFF, Network.proxyPort, "the port keeps its low 16 bits");
            var texts = new[] {
                new { text = "10.0.0.8:1234", ip = "10.0.0.8", port = 1234 },
                new { text = "localhost:99", ip = "127.0.0.1", port = 99 },
                new { text = "localhost", ip = "127.0.0.1", port = 99 },
                new { text = "10.0.0.9:", ip = "127.0.0.1", port = 99 },
                new { text = "10.0.0.9:99999", ip = "127.0.0.1", port = 99 },
                new { text = "1" + new string('0', 40), ip = "127.0.0.1", port = 99 },
                new { text = "10.0.0.9:" + new string('1', 40), ip = "127.0.0.1", port = 99 },
                new { text = "-1", ip = "127.0.0.1", port = 99 },
                new { text = (string)null, ip = "127.0.0.1", port = 99 },
            };
            foreach (var c in texts)
            {
                Network.connectionTesterIP = c.text;
                Check.Equal(c.ip, Network.connectionTesterIP, c.text ?? "null");
                Check.Equal(c.port, Network.connectionTesterPort, c.text ?? "null");
            }
            Network.connectionTesterPort = 10737;
            Check.Equal("127.0.0.1", Network.connectionTesterIP, "the port alone changes");
            Check.Equal(10737, Network.connectionTesterPort);
        }

        public static void TestSettingsReadBackAndPasswordsAreNeverLogged()
        {
            LogProbe.Clear();
            Network.incomingPassword = "Marigold-4471";
            Network.proxyPassword = "Marigold-4472";
            Check.Equal("Marigold-4471", Network.incomingPassword);
            Check.Equal("Marigold-4472", Network.proxyPassword);
            Check.Equal(0, LogProbe.Count("Marigold"), "stored, not logged");
            Network.incomingPassword = "";
            Network.proxyPassword = "";
            Network.sendRate = 0.5f;
            Check.Equal(0.5f, Network.sendRate, "no clamp");
            Network.sendRate = 15;
            Network.isMessageQueueRunning = false;
            Check.False(Network.isMessageQueueRunning);
            Network.isMessageQueueRunning = true;
            Network.useProxy = true;
            Check.True(Network.useProxy);
            Network.useProxy = false;
            Network.minimumAllocatableViewIDs = 250;
            Check.Equal(250, Network.minimumAllocatableViewIDs);
            Network.logLevel = NetworkLogLevel.Off;
            Check.Equal(NetworkLogLevel.Off, Network.logLevel);
        }

        static IntPtr NativePing(Ping ping)
        {
            return (IntPtr)typeof(Ping).GetField("nativePing", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(ping);
        }

        public static void TestAPingOwnsItsRecordUntilItIsDestroyedOnce()
        {
            Ping ping = new Ping("127.0.0.1");
            Check.Equal("127.0.0.1", ping.ip);
            Check.True(NativePing(ping) != IntPtr.Zero);
            ping.DestroyPing();
            Check.True(NativePing(ping) == IntPtr.Zero);
            ping.DestroyPing();
            Check.False(ping.isDone, "destroyed");
            Check.Equal(-1, ping.time, "destroyed");
            Check.Equal("", ping.ip, "destroyed");
        }

        public static void TestViewCallsOnAMissingViewRaiseANullReferenceWithoutAMessage()
        {
            NetworkView view = new NetworkView();
            var calls = new Action[] {
                () => { var g = view.group; },
                () => view.group = 3,
                () => view.RPC("Call", RPCMode.All),
                () => view.RPC("Call", new NetworkPlayer(1)),
                () => { var id = view.viewID; },
                () => view.viewID = NetworkViewID.unassigned,
                () => view.SetScope(new NetworkPlayer(1), true),
                () => { var o = view.observed; },
                () => view.stateSynchronization = NetworkStateSynchronization.Off,
            };
            foreach (Action call in calls)
                Check.Equal("", Check.Throws<NullReferenceException>(call, "no native view").Message, "empty message");
            Check.True(NetworkView.Find(NetworkViewID.unassigned) == null, "no view has the unassigned id");
            Check.Equal("", Check.Throws<NullReferenceException>(() => Network.Instantiate(null, Vector3.zero, Quaternion.identity, 0), "null prefab").Message);
        }

        public static void TestHostRecordsChooseTheirRoadAndRecordsCompareByValue()
        {
            HostData plain = new HostData();
            plain.guid = "";
            plain.useNat = true;
            Check.Equal(NetworkConnectionError.EmptyHostList, Network.Connect(plain), "no GUID: the addresses, of which there are none");
            plain.guid = null;
            Check.Throws<NullReferenceException>(() => Network.Connect(plain), "a null GUID");
            Check.Throws<NullReferenceException>(() => Network.Connect((HostData)null, "pw"), "no record");
            Check.Equal(NetworkPeerType.Disconnected, Network.peerType, "nothing started");

            Check.False(new NetworkPlayer(3).Equals((object)3), "a boxed int is not a player");
            Check.False(new NetworkPlayer(3).Equals(null));
            Check.True(new NetworkPlayer(3).Equals((object)new NetworkPlayer(3)));
            Check.Equal(3, new NetworkPlayer(3).GetHashCode());
            Check.Equal("-1", NetworkPlayer.unassigned.ToString());
            LogProbe.Clear();
            Check.Equal(new NetworkPlayer(0), new NetworkPlayer("127.0.0.1", 25000), "an address makes the server's index");
            Check.True(LogProbe.Count("NetworkPlayer") >= 1, "and says so");
            Check.Equal((int)(2u ^ 5u ^ 1u), ViewID(2, 5, 1).GetHashCode(), "the three words XORed");
            Check.Equal(ViewID(5, 2, 1).GetHashCode(), ViewID(2, 5, 1).GetHashCode(), "same words, same hash");
            Check.False(ViewID(5, 2, 1).Equals((object)ViewID(2, 5, 1)), "yet not equal");
            Check.False(ViewID(2, 5, 1).Equals((object)5), "a boxed int is not an id");
        }

        public static void TestRemovalMasksTakeTheGroupModulo32()
        {
            MethodInfo mask = typeof(Network).GetMethod("GroupMask", BindingFlags.NonPublic | BindingFlags.Static);
            var cases = new[] { new { group = 0, mask = 1u }, new { group = 1, mask = 2u }, new { group = 33, mask = 2u }, new { group = 31, mask = 0x80000000u }, new { group = -1, mask = 0x80000000u } };
            foreach (var c in cases)
                Check.Equal(c.mask, (uint)mask.Invoke(null, new object[] { c.group }), "group " + c.group);
            // Nothing buffered: the removals run and change nothing.
            Network.RemoveRPCs(new NetworkPlayer(1), 33);
            Network.RemoveRPCs(new NetworkPlayer(1));
            Network.RemoveRPCs(NetworkViewID.unassigned);
            Network.RemoveRPCsInGroup(33);
        }

        public static void TestAPingReadsMinusOneUntilAnswered()
        {
            Ping ping = new Ping("127.0.0.1");
            Check.Equal("127.0.0.1", ping.ip);
            int first = ping.time;
            Check.True(first == -1 || ping.isDone, "-1 until answered");
            ping.DestroyPing();
            Check.Equal(-1, ping.time, "released");
        }
    }
}
