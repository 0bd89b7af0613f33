using System;
using System.Collections.Generic;
using KestoEngine;

// One kind of item, filled in the scene as an entry of its catalog.
[Serializable]
public class ItemDefinition
{
    public string name;
    public string description;
    public List<InvStat> stats = new List<InvStat>();
    public GameObject attachment;
    public UISpriteAtlas iconAtlas;
    public string iconName = "";
    public int localId;
    public EquipSlot slot;
    public int minLevel = 1;
    public int maxLevel = 50;
    public Color color = Color.white;
}
