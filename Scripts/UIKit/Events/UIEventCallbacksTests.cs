using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class UIEventCallbacksTests
    {
        public static void TestForAddsTheComponentOnce()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Button");
                UIEventCallbacks first = UIEventCallbacks.For(go);
                Check.True(first != null && first.gameObject == go, "added");
                Check.True(UIEventCallbacks.For(go) == first, "the same one again");
                Check.Equal(1, go.GetComponents<UIEventCallbacks>().Length, "one component");
            }
        }

        public static void TestEveryMessageReachesItsCallbackWithTheObjectAndArgument()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Button");
                GameObject dropped = scene.Make("Dropped");
                UIEventCallbacks callbacks = UIEventCallbacks.For(go);
                var payload = new object();
                callbacks.payload = payload;
                var heard = new List<string>();
                callbacks.onSubmitted = g => heard.Add("submit " + g.name);
                callbacks.onClicked = g => heard.Add("click " + g.name);
                callbacks.onDoubleClicked = g => heard.Add("double " + g.name);
                callbacks.onHoverChanged = (g, b) => heard.Add("hover " + b);
                callbacks.onPressChanged = (g, b) => heard.Add("press " + b);
                callbacks.onSelectChanged = (g, b) => heard.Add("select " + b);
                callbacks.onScrolled = (g, f) => heard.Add("scroll " + f);
                callbacks.onDragged = (g, v) => heard.Add("drag " + v.x + "," + v.y);
                callbacks.onDropped = (g, d) => heard.Add("drop " + d.name);
                callbacks.onTextInput = (g, t) => heard.Add("text " + t);
                callbacks.onKeyEvent = (g, k) => heard.Add("key " + (int)k);
                go.SendMessage("OnUiSubmit", "typed");
                go.SendMessage("OnUiClick");
                go.SendMessage("OnUiDoubleClick");
                go.SendMessage("OnUiHover", true);
                go.SendMessage("OnUiPress", false);
                go.SendMessage("OnUiSelect", true);
                go.SendMessage("OnUiScroll", -1.5f);
                go.SendMessage("OnUiDrag", new Vector2(3f, 4f));
                go.SendMessage("OnUiDrop", dropped);
                go.SendMessage("OnUiText", "hi");
                go.SendMessage("OnUiKey", KeyCode.Tab);
                Check.Equal("submit Button|click Button|double Button|hover True|press False|select True|scroll -1.5|drag 3,4|drop Dropped|text hi|key 9",
                    string.Join("|", heard.ToArray()), "all eleven");
                Check.True(ReferenceEquals(payload, callbacks.payload), "the payload untouched");
            }
        }

        public static void TestSubscribersRunInOrderAndNoneIsNoError()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Button");
                UIEventCallbacks callbacks = UIEventCallbacks.For(go);
                go.SendMessage("OnUiClick");
                go.SendMessage("OnUiHover", true);
                var order = new List<string>();
                callbacks.onClicked += g => order.Add("first");
                callbacks.onClicked += g => order.Add("second");
                go.SendMessage("OnUiClick");
                Check.Equal("first,second", string.Join(",", order.ToArray()), "in subscription order");
            }
        }
    }
}
