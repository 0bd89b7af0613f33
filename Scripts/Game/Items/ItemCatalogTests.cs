using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class ItemCatalogTests
    {
        static ItemDefinition Def(string name, int localId, EquipSlot slot, params int[] kindModifierAmount)
        {
            var d = new ItemDefinition { name = name, localId = localId, slot = slot };
            for (int i = 0; i + 2 < kindModifierAmount.Length; i += 3)
                d.stats.Add(new InvStat { kind = (StatKind)kindModifierAmount[i], modifier = (StatModifier)kindModifierAmount[i + 1], amount = kindModifierAmount[i + 2] });
            return d;
        }

        public static ItemCatalog MakeCatalog(UIKitTestScene scene, int id, params ItemDefinition[] defs)
        {
            ItemCatalog c = scene.Make("Catalog" + id).AddComponent<ItemCatalog>();
            c.catalogId = id;
            c.definitions.AddRange(defs);
            return c;
        }

        public static void TestIdsResolveThroughTheFirstCatalog()
        {
            using (var scene = new UIKitTestScene())
            {
                ItemDefinition three = Def("Helm", 3, EquipSlot.Head);
                ItemCatalog one = MakeCatalog(scene, 1, Def("Cap", 1, EquipSlot.Head), three);
                ItemDefinition twin = Def("Twin helm", 3, EquipSlot.Head);
                ItemCatalog again = MakeCatalog(scene, 1, twin);
                MakeCatalog(scene, 2, Def("Boot", 3, EquipSlot.Feet));

                Check.Equal(3, ItemCatalog.All.Length);
                ItemCatalog first = ItemCatalog.GetCatalog(1);
                Check.True(first == one || first == again);
                foreach (ItemCatalog c in ItemCatalog.All)
                    if (c.catalogId == 1)
                    {
                        Check.True(c == first, "the first of All with the id wins");
                        break;
                    }
                Check.True(ItemCatalog.FindById(65539) == (first == one ? three : twin), "65539 = catalog 1, local 3");
                Check.True(ItemCatalog.FindById(65540) == null, "no local 4");
                Check.True(ItemCatalog.FindById(3 << 16 | 3) == null, "no catalog 3");
                Check.True(ItemCatalog.FindByName("Boot") != null);
                Check.True(ItemCatalog.FindByName("boot") == null, "ordinal names");

                Check.Equal(65539, ItemCatalog.GetItemId(three));
                Check.Equal(2 << 16 | 3, ItemCatalog.GetItemId(ItemCatalog.FindByName("Boot")));
                Check.Equal(-1, ItemCatalog.GetItemId(Def("Helm", 3, EquipSlot.Head)), "an equal copy is not in a catalog");

                // A catalog going away makes All search again.
                Object.DestroyImmediate(again.gameObject);
                Check.Equal(2, ItemCatalog.All.Length);
                Check.True(ItemCatalog.FindById(65539) == three);
            }
        }

        public static void TestAnIdWithoutACatalogResolvesOnceOneLoads()
        {
            using (var scene = new UIKitTestScene())
            {
                var item = new ItemInstance(65539);
                Check.True(item.Definition == null);
                Check.True(item.Name == null);
                Check.Equal(0, item.CalculateStats().Count);

                ItemDefinition helm = Def("Helm", 3, EquipSlot.Head);
                ItemCatalog c = MakeCatalog(scene, 1, helm);
                Check.True(item.Definition == helm, "looked up again");
                Check.Equal("Sturdy" + ItemTexts.Separator + "Helm", item.Name);
                // Found once, it is kept.
                c.definitions.Clear();
                Check.True(item.Definition == helm);
            }
        }

        public static void TestMultipliersAndColours()
        {
            var cases = new[] {
                new { q = 4, level = 50, m = 1f },
                new { q = 4, level = 25, m = 0.375f },
                new { q = 11, level = 50, m = 3f },
                new { q = 1, level = 50, m = -1f },
                new { q = 0, level = 50, m = 0f },
                new { q = 12, level = 50, m = 0f },
                new { q = -1, level = 50, m = 0f },
                new { q = 2, level = 10, m = 0.25f * (0.2f + 0.04f) / 2f },
            };
            foreach (var c in cases)
            {
                var item = new ItemInstance(0) { quality = (ItemQuality)c.q, level = c.level };
                Check.Near(c.m, item.StatMultiplier, 1e-6, "quality " + c.q + " level " + c.level);
            }
            var colours = new[] {
                new { q = 0, c = new Color(0.4f, 0.2f, 0.2f, 1f) },
                new { q = 1, c = Color.red },
                new { q = 5, c = new Color(224f / 255f, 1f, 190f / 255f, 1f) },
                new { q = 8, c = new Color(0f, 186f / 255f, 1f, 1f) },
                new { q = 11, c = new Color(1f, 144f / 255f, 0f, 1f) },
                new { q = 12, c = Color.white },
                new { q = -3, c = Color.white },
            };
            foreach (var c in colours)
            {
                Color got = new ItemInstance(0) { quality = (ItemQuality)c.q }.Color;
                for (int i = 0; i < 4; ++i)
                    Check.Near(c.c[i], got[i], 1e-6, "quality " + c.q + " channel " + i);
            }
        }

        static string Text(List<InvStat> stats)
        {
            var parts = new List<string>();
            foreach (InvStat s in stats)
                parts.Add((int)s.kind + (s.modifier == StatModifier.Percent ? "%" : "") + "=" + s.amount);
            return string.Join(" ", parts.ToArray());
        }

        public static void TestCalculatedStatsRoundMergeAndSort()
        {
            using (var scene = new UIKitTestScene())
            {
                ItemDefinition def = Def("Blade", 1, EquipSlot.Weapon,
                    0, 0, 4,    // 1.5 → 2
                    1, 0, 2,    // 0.75 → 1
                    2, 0, 1,    // 0.375 → 0, dropped
                    4, 1, 8,    // 3 (percent)
                    4, 0, 6,    // 2.25 → 2
                    0, 0, 4,    // merged with the first: 4
                    6, 0, 10,   // 3.75 → 4
                    7, 0, -4);  // -1.5 → -2
                MakeCatalog(scene, 1, def);
                var item = new ItemInstance(65537) { level = 25 };
                Check.Equal("6=4 4=2 4%=3 0=4 1=1 7=-2", Text(item.CalculateStats()));

                item.quality = (ItemQuality)1;
                item.level = 50;
                Check.Equal("6=-10 4=-6 4%=-8 7=4 0=-8 1=-2 2=-1", Text(item.CalculateStats()), "cursed turns them negative");
                item.quality = (ItemQuality)0;
                Check.Equal("", Text(item.CalculateStats()), "multiplier 0");
            }
        }

        public static void TestStatOrderings()
        {
            var cases = new[] {
                // kind, modifier, amount of a and b; CompareStats; CompareStatsAlt
                new { a = new[] { 6, 0, 1 }, b = new[] { 4, 0, 1 }, main = -1, alt = 1 },
                new { a = new[] { 4, 0, 1 }, b = new[] { 0, 0, 1 }, main = -1, alt = -1 },
                new { a = new[] { 8, 0, 1 }, b = new[] { 0, 0, 1 }, main = 1, alt = 1 },
                new { a = new[] { 2, 0, 5 }, b = new[] { 2, 0, -5 }, main = -1, alt = -1 },
                new { a = new[] { 2, 1, 5 }, b = new[] { 2, 0, 5 }, main = 1, alt = 1 },
                new { a = new[] { 2, 1, 5 }, b = new[] { 2, 0, -5 }, main = -1, alt = -1 },
                new { a = new[] { 3, 0, 9 }, b = new[] { 3, 0, 2 }, main = 0, alt = 0 },
                new { a = new[] { 6, 0, -1 }, b = new[] { 8, 0, 1 }, main = -1, alt = -1 },
                new { a = new[] { 8, 0, -1 }, b = new[] { 6, 0, 1 }, main = 1, alt = 1 },
            };
            foreach (var c in cases)
            {
                var a = new InvStat { kind = (StatKind)c.a[0], modifier = (StatModifier)c.a[1], amount = c.a[2] };
                var b = new InvStat { kind = (StatKind)c.b[0], modifier = (StatModifier)c.b[1], amount = c.b[2] };
                string what = string.Join(",", System.Array.ConvertAll(c.a, x => x.ToString())) + " vs " + string.Join(",", System.Array.ConvertAll(c.b, x => x.ToString()));
                Check.Equal(c.main, InvStat.CompareStats(a, b), what);
                Check.Equal(-c.main, InvStat.CompareStats(b, a), what + " reversed");
                Check.Equal(c.alt, InvStat.CompareStatsAlt(a, b), what + " alt");
            }
            Check.Equal("Armor", InvStat.GetName(StatKind.Armor));
            Check.True(InvStat.GetDescription((StatKind)8) != null);
            Check.True(InvStat.GetDescription((StatKind)9) == null);
        }
    }
}
