using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class ItemSlotViewTests
    {
        static UISpriteAtlas.Sprite Cell(string name, float x)
        {
            var s = new UISpriteAtlas.Sprite();
            s.name = name;
            s.outerRect = new Rect(x, 0, 16, 16);
            s.innerRect = new Rect(x, 0, 16, 16);
            return s;
        }

        // A panel with an item cursor, an equipment set with a chest and a head slot view, a
        // storage grid of 8 and a catalog of three items.
        sealed class Inventory : System.IDisposable
        {
            public readonly UIKitTestScene scene = new UIKitTestScene();
            public readonly UISpriteAtlas atlas;
            public readonly UIWidgetPanel panel;
            public readonly UISpriteWidget cursor;
            public readonly EquipmentSet set;
            public readonly EquipSlotView chest, head;
            public readonly ItemStorageGrid grid;
            public readonly UISlicedSpriteWidget gridBackground;
            public readonly ItemDefinition vest, cap;

            public Inventory()
            {
                UIKitFrame.KeepDelayedCalls();
                UICamera.ResetState();
                ItemSlotView.draggedItem = null;
                UIKitInput.Reset();
                UIKitTime.SetScreenSize(480, 320);
                atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
                atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 64, 64);
                atlas.spriteList.Add(Cell("hand", 0));
                atlas.spriteList.Add(Cell("vest", 16));
                atlas.spriteList.Add(Cell("cap", 32));
                panel = scene.MakePanel("Panel");
                cursor = UITools.CreateSpriteWidget(panel.gameObject, atlas, "hand");
                cursor.gameObject.AddComponent<ItemCursor>();
                set = scene.Make("Figure").AddComponent<EquipmentSet>();
                chest = MakeEquipSlot("Chest", EquipSlot.Chest);
                head = MakeEquipSlot("Head", EquipSlot.Head);

                GameObject template = scene.Make("SlotTemplate");
                template.AddComponent<StorageSlotView>();
                UITools.CreateWidget<UILabelWidget>(template).name = "Label";
                GameObject gridObject = UITools.CreateChild(panel.gameObject);
                grid = gridObject.AddComponent<ItemStorageGrid>();
                grid.slotTemplate = template;
                gridBackground = UITools.CreateWidget<UISlicedSpriteWidget>(gridObject);
                grid.background = gridBackground;

                vest = new ItemDefinition { name = "Vest", localId = 1, slot = EquipSlot.Chest, iconAtlas = atlas, iconName = "vest", description = "Warm." };
                vest.stats.Add(new InvStat { kind = StatKind.Armor, amount = 10 });
                vest.stats.Add(new InvStat { kind = StatKind.Speed, modifier = StatModifier.Percent, amount = -4 });
                cap = new ItemDefinition { name = "Cap", localId = 2, slot = EquipSlot.Head, iconAtlas = atlas, iconName = "cap" };
                ItemCatalogTests.MakeCatalog(scene, 1, vest, cap);
                UIKitFrames.Step(0.1);
            }

            EquipSlotView MakeEquipSlot(string name, EquipSlot slot)
            {
                GameObject go = UITools.CreateChild(panel.gameObject);
                go.name = name;
                var view = go.AddComponent<EquipSlotView>();
                view.equipment = set;
                view.slot = slot;
                view.icon = UITools.CreateSpriteWidget(go, atlas, "hand");
                view.background = UITools.CreateWidget<UISlicedSpriteWidget>(go);
                view.label = UITools.CreateWidget<UILabelWidget>(go);
                view.label.text = "empty";
                return view;
            }

            public StorageSlotView StorageSlot(int index)
            {
                foreach (StorageSlotView v in grid.GetComponentsInChildren<StorageSlotView>())
                    if (v.slotIndex == index)
                        return v;
                return null;
            }

            public void Dispose()
            {
                ItemSlotView.draggedItem = null;
                UICamera.ResetState();
                scene.Dispose();
            }
        }

        public static void TestTheGridMakesItsSlotsUpToCapacity()
        {
            using (var inv = new Inventory())
            {
                StorageSlotView[] slots = inv.grid.GetComponentsInChildren<StorageSlotView>();
                Check.Equal(8, slots.Length, "two rows of four");
                for (int i = 0; i < 8; ++i)
                {
                    StorageSlotView v = inv.StorageSlot(i);
                    Check.True(v != null && v.storage == inv.grid, "slot " + i);
                    Check.Equal(new Vector3(10f + (i % 4 + 0.5f) * 128f, -10f - (i / 4 + 0.5f) * 128f, 0f), v.transform.localPosition);
                }
                Check.Equal(new Vector3(532f, 276f, 0f), inv.gridBackground.transform.localScale);
                Check.Equal(8, inv.grid.StoredItems.Count, "padded to capacity");

                var a = new ItemInstance(65537);
                Check.True(inv.grid.Replace(8, a) == a, "an index at capacity refuses");
                Check.True(inv.grid.Replace(20, a) == a);
                Check.True(inv.grid.GetItem(8) == null);
                Check.Equal(8, inv.grid.StoredItems.Count);
                Check.True(inv.grid.Replace(7, a) == null);
                Check.True(inv.grid.GetItem(7) == a);

                // Capacity 3 on 2 × 2 stops in the second row.
                GameObject small = UITools.CreateChild(inv.panel.gameObject);
                var second = small.AddComponent<ItemStorageGrid>();
                second.slotTemplate = inv.grid.slotTemplate;
                second.capacity = 3;
                second.rows = 2;
                second.columns = 2;
                second.cellSize = 10;
                second.margin = 1;
                var back = UITools.CreateWidget<UISlicedSpriteWidget>(small);
                second.background = back;
                UIKitFrames.Step(0.1);
                Check.Equal(3, small.GetComponentsInChildren<StorageSlotView>().Length);
                Check.Equal(new Vector3(22f, 22f, 0f), back.transform.localScale);
            }
        }

        public static void TestSlotWidgetsFollowTheirItem()
        {
            using (var inv = new Inventory())
            {
                var vest = new ItemInstance(65537) { quality = (ItemQuality)8, level = 50 };
                inv.set.Equip(vest);
                UIKitFrames.Step(0.1);
                Check.True(inv.chest.ShownItem == vest);
                Check.Equal(vest.Name, inv.chest.label.text);
                Check.True(inv.chest.icon.enabled);
                Check.Equal("vest", inv.chest.icon.spriteName);
                Check.Equal(vest.Color, inv.chest.background.color);
                Check.Equal("empty", inv.head.label.text, "an empty slot keeps its text");
                Check.Equal(Color.white, inv.head.background.color);

                inv.set.Unequip(vest);
                UIKitFrames.Step(0.1);
                Check.Equal("empty", inv.chest.label.text);
                Check.False(inv.chest.icon.enabled);
                Check.Equal(Color.white, inv.chest.background.color);
            }
        }

        public static void TestPickDropSwapAndRefuse()
        {
            using (var inv = new Inventory())
            {
                var vest = new ItemInstance(65537);
                var cap = new ItemInstance(65538);
                inv.grid.Replace(0, vest);
                inv.grid.Replace(1, cap);
                UIKitFrames.Step(0.1);
                StorageSlotView s0 = inv.StorageSlot(0), s1 = inv.StorageSlot(1), s2 = inv.StorageSlot(2);
                Check.Equal(100, inv.cursor.depth, "the cursor draws over the slots");

                s0.SendMessage(UIEventNames.Click);
                Check.True(ItemSlotView.draggedItem == vest, "a click picks");
                Check.True(inv.grid.GetItem(0) == null);
                Check.Equal("vest", inv.cursor.spriteName, "the cursor shows the icon");

                inv.head.SendMessage(UIEventNames.Drop, inv.cursor.gameObject);
                Check.True(ItemSlotView.draggedItem == vest, "another slot refuses: still carried");
                Check.True(inv.set.GetItem(EquipSlot.Head) == null);

                s1.SendMessage(UIEventNames.Drop, inv.cursor.gameObject);
                Check.True(inv.grid.GetItem(1) == vest, "a swap");
                Check.True(ItemSlotView.draggedItem == cap);
                Check.Equal("cap", inv.cursor.spriteName);

                inv.head.SendMessage(UIEventNames.Click);
                Check.True(inv.set.GetItem(EquipSlot.Head) == cap, "a click while carrying drops");
                Check.True(ItemSlotView.draggedItem == null);
                Check.Equal("hand", inv.cursor.spriteName, "back to the default sprite");

                s2.SendMessage(UIEventNames.Click);
                Check.True(ItemSlotView.draggedItem == null, "an empty slot gives nothing");

                // A drag picks and lets the release decide whether a click follows.
                UIKitFrames.Step(0.1);
                var pointer = new UICamera.MouseOrTouch();
                pointer.clickPolicy = UICamera.ClickPolicy.Always;
                UICamera.activePointer = pointer;
                s1.SendMessage(UIEventNames.Drag, new Vector2(3f, 0f));
                Check.True(ItemSlotView.draggedItem == vest);
                Check.True(pointer.clickPolicy == UICamera.ClickPolicy.UnlessDragged);
                inv.chest.SendMessage(UIEventNames.Drag, new Vector2(3f, 0f));
                Check.True(ItemSlotView.draggedItem == vest, "a drag while carrying picks nothing");
                inv.chest.SendMessage(UIEventNames.Drop, inv.cursor.gameObject);
                Check.True(inv.set.GetItem(EquipSlot.Chest) == vest);
                Check.True(ItemSlotView.draggedItem == null);
            }
        }

        // The cursor follows the pointer: through its camera's viewport (clamped to the screen),
        // or in pixels about the screen centre without a camera.
        public static void TestTheCursorFollowsThePointer()
        {
            using (var inv = new Inventory())
            {
                GameObject camObject = inv.scene.Make("Camera");
                camObject.transform.position = new Vector3(0f, 0f, -10f);
                Camera cam = camObject.AddComponent<Camera>();
                cam.orthographic = true;
                cam.orthographicSize = 160f;
                cam.nearClipPlane = 0.1f;
                cam.farClipPlane = 100f;
                ItemCursor cursor = ItemCursor.Instance;
                cursor.uiCamera = cam;
                UIKitInput.Mouse(340f, 60f);
                UIKitFrames.Step(0.1);
                Check.Near(100.0, cursor.transform.position.x, 1e-3, "viewport x");
                Check.Near(-100.0, cursor.transform.position.y, 1e-3, "viewport y");
                UIKitInput.Mouse(900f, -50f);
                UIKitFrames.Step(0.1);
                Check.Near(240.0, cursor.transform.position.x, 1e-3, "clamped to the right edge");
                Check.Near(-160.0, cursor.transform.position.y, 1e-3, "clamped to the bottom");

                cursor.uiCamera = null;
                UIKitInput.Mouse(340f, 60f);
                UIKitFrames.Step(0.1);
                Check.Equal(new Vector3(100f, -100f, 0f), cursor.transform.localPosition, "about the centre");

                // Without an atlas the cursor stays where it is.
                inv.cursor.atlas = null;
                UIKitInput.Mouse(10f, 10f);
                UIKitFrames.Step(0.1);
                Check.Equal(new Vector3(100f, -100f, 0f), cursor.transform.localPosition);
            }
        }

        public static void TestTheTooltipText()
        {
            using (var inv = new Inventory())
            {
                var vest = new ItemInstance(65537) { quality = (ItemQuality)11, level = 50 };
                string text = ItemSlotView.TooltipText(vest);
                Check.Equal("[FF9000]Legendary Vest[-]\nLevel 50 Chest\n+30 Armor\n-12% Speed\n\nWarm.", text);
                var cap = new ItemInstance(65538) { level = 3 };
                Check.Equal("[FFFFFF]Sturdy Cap[-]\nLevel 3 Head", ItemSlotView.TooltipText(cap), "no stats, no description");

                // Without a tooltip in the scene nothing happens.
                inv.grid.Replace(0, vest);
                UIKitFrames.Step(0.1);
                inv.StorageSlot(0).SendMessage(UIEventNames.Tooltip, true);
                Check.True(TooltipDisplay.Instance == null);
            }
        }
    }
}
