using KestoEngine;

namespace KestoEngineTests
{
    public class UISpriteSwapButtonTests
    {
        // A button whose own sprite widget swaps between four sprites of an atlas.
        static UISpriteSwapButton MakeButton(UIControlScene scene, out UISpriteWidget sprite)
        {
            UISpriteAtlas atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
            atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 64, 64);
            string[] names = { "Rest", "Over", "Down", "Off" };
            for (int i = 0; i < names.Length; ++i)
            {
                var s = new UISpriteAtlas.Sprite();
                s.name = names[i];
                s.outerRect = new Rect(i * 16, 0, 8 + i * 2, 8);
                s.innerRect = s.outerRect;
                atlas.spriteList.Add(s);
            }
            UIWidgetPanel panel = scene.scene.MakePanel("Panel");
            sprite = UITools.CreateSpriteWidget(panel.gameObject, atlas, "Rest");
            GameObject go = sprite.gameObject;
            go.SetActive(false);
            UITools.FitBoxCollider(go);
            UISpriteSwapButton button = go.AddComponent<UISpriteSwapButton>();
            button.normalSprite = "Rest";
            button.hoverSprite = "Over";
            button.pressedSprite = "Down";
            button.disabledSprite = "Off";
            go.SetActive(true);
            return button;
        }

        public static void TestTheSpriteFollowsTheButtonsState()
        {
            using (var scene = new UIControlScene())
            {
                UISpriteWidget sprite;
                UISpriteSwapButton button = MakeButton(scene, out sprite);
                Check.True(button.targetSprite == sprite, "the own object's sprite widget");
                Check.True(button.isEnabled, "enabled by its collider");
                // message, argument, sprite after it and its pixel width (the snap)
                object[][] cases = {
                    new object[] { "OnUiHover", true, "Over", 10f }, new object[] { "OnUiPress", true, "Down", 12f },
                    new object[] { "OnUiPress", false, "Rest", 8f }, new object[] { "OnUiHover", true, "Over", 10f },
                    new object[] { "OnUiHover", false, "Rest", 8f },
                };
                foreach (object[] c in cases)
                {
                    button.gameObject.SendMessage((string)c[0], (bool)c[1]);
                    Check.Equal((string)c[2], sprite.spriteName, c[0] + " " + c[1]);
                    Check.Same((float)c[3], sprite.transform.localScale.x, "snapped to the sprite's pixels, " + c[0] + " " + c[1]);
                }
                button.isEnabled = false;
                Check.Equal("Off", sprite.spriteName, "disabling shows the disabled sprite");
                Check.False(button.collider.enabled, "and turns the collider off");
                button.gameObject.SendMessage("OnUiHover", true);
                Check.Equal("Off", sprite.spriteName, "a disabled button ignores hover");
                button.isEnabled = true;
                Check.Equal("Rest", sprite.spriteName, "enabled again, at rest");
            }
        }

        public static void TestWithoutASpriteOrColliderNothingHappens()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Bare");
                UISpriteSwapButton button = go.AddComponent<UISpriteSwapButton>();
                Check.False(button.isEnabled, "no collider: disabled");
                button.isEnabled = true;
                Check.False(button.isEnabled, "setting it without a collider does nothing");
                go.SendMessage("OnUiHover", true);
                go.SendMessage("OnUiPress", true);
                go.SendMessage("OnUiPress", false);
            }
        }
    }
}
