using KestoEngine;

// The 4 x 3 cells of the tap markers on the battle layout, row 0 at the top.
public class TapGrid : MonoBehaviour
{
    public const int Columns = 4;
    public const int CellCount = 12;

    public Vector3[] cellPositions = new Vector3[CellCount];
    public bool ready;
    public int offsetY = 100;
    public int offsetX = 320;
    public float cellSize = 160f;
    public float depth = -20f;

    void Start()
    {
        ComputeCells();
    }

    public bool ComputeCells()
    {
        for (int i = 0; i < CellCount; ++i)
        {
            int row = i / Columns;
            int column = i % Columns;
            cellPositions[i] = new Vector3(-offsetX + cellSize * (column + 0.5f), offsetY + cellSize * (1 - row), depth);
        }
        ready = true;
        return true;
    }

    public Vector3 GetCellPosition(int cell)
    {
        if (!ready)
            ComputeCells();
        return cellPositions[cell];
    }
}
