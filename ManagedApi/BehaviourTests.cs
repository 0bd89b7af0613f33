using KestoEngine;

namespace KestoEngineTests
{
    public class BehaviourTests
    {
        public static void TestEnabledSwitchesUpdatesAndCallbacks()
        {
            BehaviourProbe probe = BehaviourHost.Probe();
            Check.True(probe.enabled);
            Check.Equal("enable;", probe.Take());
            BehaviourHost.Frame();
            Check.Equal(1, probe.updates);

            probe.enabled = false;
            Check.False(probe.enabled);
            Check.Equal("disable;", probe.Take());
            probe.enabled = false;
            Check.Equal("", probe.Take(), "disabling a disabled behaviour changes nothing");
            BehaviourHost.Frame();
            Check.Equal(1, probe.updates, "a disabled behaviour is not updated");

            probe.enabled = true;
            Check.Equal("enable;", probe.Take());
            BehaviourHost.Frame();
            Check.Equal(2, probe.updates);
        }

        // The flag is kept on an inactive game object; the behaviour runs nothing there.
        public static void TestEnabledOnAnInactiveGameObject()
        {
            BehaviourProbe probe = BehaviourHost.Probe(false);
            Check.True(probe.enabled);
            probe.enabled = false;
            Check.False(probe.enabled);
            probe.enabled = true;
            Check.True(probe.enabled);
            BehaviourHost.Frame();
            Check.Equal("", probe.Take());
            Check.Equal(0, probe.updates);
        }
    }
}
