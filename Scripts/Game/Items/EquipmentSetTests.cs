using KestoEngine;

namespace KestoEngineTests
{
    public static class EquipmentSetTests
    {
        // A wearer with two chest points (one nested), a head point and its equipment set.
        sealed class Figure : System.IDisposable
        {
            public readonly UIKitTestScene scene = new UIKitTestScene();
            public readonly EquipmentSet set;
            public readonly EquipAttachPoint[] chest = new EquipAttachPoint[2];
            public readonly EquipAttachPoint head;
            public readonly ItemDefinition vest, coat, cap;
            public readonly int vestId, coatId, capId;

            public Figure()
            {
                UIKitFrame.KeepDelayedCalls();
                GameObject body = scene.Make("Figure");
                set = body.AddComponent<EquipmentSet>();
                chest[0] = Point(body, "Chest", EquipSlot.Chest);
                chest[1] = Point(chest[0].gameObject, "Back", EquipSlot.Chest);
                chest[1].transform.localPosition = new Vector3(0f, 2f, 0f);
                head = Point(body, "Head", EquipSlot.Head);
                vest = new ItemDefinition { name = "Vest", localId = 1, slot = EquipSlot.Chest, attachment = Cube("VestModel"), color = Color.green };
                coat = new ItemDefinition { name = "Coat", localId = 2, slot = EquipSlot.Chest, attachment = Cube("CoatModel"), color = Color.blue };
                cap = new ItemDefinition { name = "Cap", localId = 3, slot = EquipSlot.Head, minLevel = 5, maxLevel = 7 };
                ItemCatalogTests.MakeCatalog(scene, 1, vest, coat, cap);
                vestId = 65537;
                coatId = 65538;
                capId = 65539;
            }

            EquipAttachPoint Point(GameObject parent, string name, EquipSlot slot)
            {
                GameObject go = scene.Make(name);
                go.transform.parent = parent.transform;
                go.transform.localPosition = new Vector3(1f, 0f, 0f);
                var p = go.AddComponent<EquipAttachPoint>();
                p.slot = slot;
                return p;
            }

            GameObject Cube(string name)
            {
                GameObject go = scene.Make(name);
                go.transform.position = new Vector3(50f, 50f, 50f);
                go.transform.localScale = new Vector3(3f, 3f, 3f);
                go.AddComponent<MeshRenderer>().sharedMaterial = UIKitTestScene.MakeMaterial(name);
                return go;
            }

            public void Dispose()
            {
                scene.Dispose();
            }
        }

        public static void TestReplaceShowsTheAttachmentOnEveryPointOfTheSlot()
        {
            using (var f = new Figure())
            {
                Check.True(f.set.EquippedItems == null, "made on the first change");
                Check.False(f.set.HasEquipped(EquipSlot.Chest), "an empty set");
                var y = new ItemInstance(f.vestId);
                Check.True(f.set.Replace(EquipSlot.Chest, y) == null);
                GameObject[] vests = { f.chest[0].currentChild, f.chest[1].currentChild };
                var x = new ItemInstance(f.coatId);
                Check.True(f.set.Replace(EquipSlot.Chest, x) == y, "the previous item comes back");
                for (int i = 0; i < 2; ++i)
                {
                    GameObject child = f.chest[i].currentChild;
                    Check.True(child != null && child != vests[i], "a new clone on point " + i);
                    Check.True(child.transform.parent == f.chest[i].transform);
                    Check.Equal(Vector3.zero, child.transform.localPosition);
                    Check.Equal(Vector3.one, child.transform.localScale);
                    Check.Equal(Color.blue, child.renderer.material.color, "tinted");
                }
                Check.True(f.head.currentChild == null, "another slot's point is left alone");
                Check.True(f.set.HasEquipped(x) && !f.set.HasEquipped(y));
                Check.True(f.set.HasEquipped(EquipSlot.Chest));
                Check.False(f.set.HasEquipped(EquipSlot.Head), "empty entries are skipped");
                Check.True(f.set.GetItem(EquipSlot.Chest) == x);
                Check.True(f.set.GetItem(EquipSlot.None) == null);
                Check.True(f.set.GetItem((EquipSlot)9) == null && f.set.GetItem((EquipSlot)(-1)) == null, "outside the eight");
                UIKitFrames.Step(0.1);
                Check.True(vests[0] == null && vests[1] == null, "the old clones are destroyed");

                Check.True(f.set.Unequip(EquipSlot.Chest) == x);
                UIKitFrames.Step(0.1);
                Check.True(f.chest[0].currentChild == null && f.chest[1].currentChild == null, "unequipping destroys the clones");
                Check.True(f.set.GetItem(EquipSlot.Chest) == null);
                Check.True(f.set.Unequip((ItemInstance)null) == null);
            }
        }

        public static void TestTheSameDefinitionKeepsItsCloneAndIsTintedAgain()
        {
            using (var f = new Figure())
            {
                f.set.Equip(new ItemInstance(f.vestId));
                GameObject clone = f.chest[0].currentChild;
                f.vest.color = Color.red;
                var second = new ItemInstance(f.vestId);
                f.set.Equip(second);
                Check.True(f.chest[0].currentChild == clone, "not cloned again");
                Check.Equal(Color.red, clone.renderer.material.color, "tinted again");
                Check.True(f.set.Unequip(second) == second);
            }
        }

        public static void TestRefusedItemsComeBack()
        {
            using (var f = new Figure())
            {
                var cap = new ItemInstance(f.capId);
                LogProbe.Clear();
                Check.True(f.set.Replace(EquipSlot.None, cap) == cap);
                Check.Equal(1, LogProbe.Count(ItemTexts.NoSlotWarningEnd), "slot 0 warns");
                Check.True(f.set.Replace(EquipSlot.None, null) == null);
                Check.Equal(1, LogProbe.Count(ItemTexts.NoSlotWarningEnd), "no warning without an item");
                Check.True(f.set.Replace(EquipSlot.Chest, cap) == cap, "another slot's item is refused");
                Check.True(f.set.GetItem(EquipSlot.Chest) == null);

                var unknown = new ItemInstance(9 << 16 | 1);
                Check.True(f.set.Equip(unknown) == unknown);
                Check.Equal(1, LogProbe.Count(ItemTexts.UnknownItemWarning + (9 << 16 | 1)));
                Check.True(f.set.Unequip(unknown) == unknown);
                Check.True(f.set.Equip(null) == null);
                // An item without a definition goes into any slot.
                Check.True(f.set.Replace(EquipSlot.Feet, unknown) == null);
                Check.True(f.set.GetItem(EquipSlot.Feet) == unknown);
            }
        }

        public static void TestEquipOnStart()
        {
            using (var f = new Figure())
            {
                Random.seed = 7;
                var start = f.set.gameObject.AddComponent<EquipOnStart>();
                start.itemIds = new[] { f.capId, 5 << 16 | 5, f.vestId };
                LogProbe.Clear();
                UIKitFrames.Step(0.1);
                Check.Equal(1, LogProbe.Count(ItemTexts.UnknownItemWarning + (5 << 16 | 5)));
                ItemInstance cap = f.set.GetItem(EquipSlot.Head);
                Check.True(cap != null && cap.Definition == f.cap);
                Check.True(cap.level >= 5 && cap.level <= 7, "level " + cap.level);
                Check.True((int)cap.quality >= 0 && (int)cap.quality < 12);
                Check.True(f.set.GetItem(EquipSlot.Chest).Definition == f.vest);
                Check.True(f.set.gameObject.GetComponent<EquipOnStart>() == null, "removed");

                // Levels cover the whole inclusive range.
                bool[] seen = new bool[3];
                for (int i = 0; i < 60; ++i)
                {
                    var again = f.set.gameObject.AddComponent<EquipOnStart>();
                    again.itemIds = new[] { f.capId };
                    UIKitFrames.Step(0.1);
                    seen[f.set.GetItem(EquipSlot.Head).level - 5] = true;
                }
                Check.True(seen[0] && seen[1] && seen[2], "5, 6 and 7 all drawn");

                // Without ids it only removes itself: no set is added.
                GameObject bare = f.scene.Make("Bare");
                bare.AddComponent<EquipOnStart>();
                UIKitFrames.Step(0.1);
                Check.True(bare.GetComponent<EquipOnStart>() == null);
                Check.True(bare.GetComponent<EquipmentSet>() == null);
            }
        }

        public static void TestEquipRandomOnStart()
        {
            using (var f = new Figure())
            {
                GameObject holder = f.scene.Make("Random");
                var random = holder.AddComponent<EquipRandomOnStart>();
                random.equipment = f.set;
                UIKitFrames.Step(0.1);
                ItemInstance[] items = f.set.EquippedItems;
                Check.True(items != null, "one item equipped");
                int count = 0;
                foreach (ItemInstance i in items)
                    if (i != null)
                    {
                        ++count;
                        Check.Equal(ItemCatalog.GetItemId(i.Definition), i.DefinitionId);
                    }
                Check.Equal(1, count);
                Check.True(holder.GetComponent<EquipRandomOnStart>() != null, "it stays");
            }
        }
    }
}
