using System.Collections.Generic;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class UIEventNamesTests
    {
        // The protocol's texts, which scripts and stored scenes name.
        public static void TestTheMessagesAreTheProtocolsTexts()
        {
            string submit;
            using (var scene = new UIControlScene())
                submit = scene.Make("Entry").AddComponent<UITextEntry>().submitFunctionName;
            string[,] expected = {
                { UIEventNames.Hover, "OnUiHover" }, { UIEventNames.Press, "OnUiPress" }, { UIEventNames.Click, "OnUiClick" },
                { UIEventNames.DoubleClick, "OnUiDoubleClick" }, { UIEventNames.Select, "OnUiSelect" }, { UIEventNames.Drag, "OnUiDrag" },
                { UIEventNames.Drop, "OnUiDrop" }, { UIEventNames.Text, "OnUiText" }, { UIEventNames.Scroll, "OnUiScroll" },
                { UIEventNames.Key, "OnUiKey" }, { UIEventNames.Tooltip, "OnUiTooltip" }, { UIEventNames.Submit, "OnUiSubmit" },
                { UIEventNames.InputChanged, "OnUiInputChanged" }, { UIEventNames.ToggleChanged, "OnToggleChanged" },
                { submit, "OnUiSubmit" }, { UIToggleSwitch.DefaultNotifyMessage, "OnToggleChanged" },
            };
            for (int i = 0; i < expected.GetLength(0); ++i)
                Check.Equal(expected[i, 1], expected[i, 0], "message " + i);
        }

        // A handler of the kit spelt otherwise than its message never hears it: every method of the
        // kit named like a UI event's handler ("OnUi...") is one of the protocol's messages.
        public static void TestEveryHandlerOfTheKitIsNamedByAMessage()
        {
            var messages = new HashSet<string>();
            foreach (FieldInfo field in typeof(UIEventNames).GetFields(BindingFlags.Public | BindingFlags.Static))
                if (field.IsLiteral && field.Name != "ScrollAxis" && field.Name != "VerticalAxis" && field.Name != "HorizontalAxis" &&
                    field.Name != "UiDeleteText")
                    messages.Add((string)field.GetValue(null));
            Check.Equal(14, messages.Count, "the protocol's messages");
            var strays = new List<string>();
            int handlers = 0;
            const BindingFlags all = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;
            foreach (System.Type type in typeof(UIEventNames).Assembly.GetTypes())
                foreach (MethodInfo method in type.GetMethods(all))
                {
                    if (!method.Name.StartsWith("OnUi"))
                        continue;
                    handlers++;
                    if (!messages.Contains(method.Name))
                        strays.Add(type.Name + "." + method.Name);
                }
            Check.True(handlers > 50, "the kit's handlers were found: " + handlers);
            Check.Equal("", string.Join(", ", strays.ToArray()), "handlers named by no message");
        }
    }
}
