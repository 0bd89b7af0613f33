using KestoEngine;

// A UI object the player drags with the pointer and drops into a container, onto a surface, or
// back where it came from.
public class DraggableItem : MonoBehaviour
{
    public GameObject spawnPrefab;
    Transform cachedTransform;
    Transform previousParent;
    bool isDragging;
    bool holdsPressFlag;

    public bool IsDragging { get { return isDragging; } }

    void Awake()
    {
        cachedTransform = transform;
    }

    void OnUiDrag(Vector2 delta)
    {
        if (!enabled || UICamera.activePointerId <= -2)
            return;
        if (!isDragging)
        {
            isDragging = true;
            previousParent = cachedTransform.parent;
            cachedTransform.parent = DragDropRoot.root;
            Vector3 pos = cachedTransform.localPosition;
            pos.z = 0f;
            cachedTransform.localPosition = pos;
            UITools.RecheckWidgetPanels(gameObject);
        }
        else
        {
            cachedTransform.localPosition += new Vector3(delta.x, delta.y, 0f);
        }
    }

    void OnUiPress(bool pressed)
    {
        if (!enabled)
            return;
        UICamera ec = UICamera.activeEventCamera;
        if (pressed)
        {
            if (ec != null && !ec.pressStaysOnTarget)
            {
                ec.pressStaysOnTarget = true;
                holdsPressFlag = true;
            }
        }
        else if (holdsPressFlag)
        {
            holdsPressFlag = false;
            if (ec != null)
                ec.pressStaysOnTarget = false;
        }
        // A press that never dragged leaves the object where it is: it has no earlier parent to
        // go back to.
        bool dragged = isDragging;
        isDragging = false;
        Collider c = collider;
        if (c != null)
            c.enabled = !pressed;
        if (!pressed && dragged)
            Drop();
    }

    void Drop()
    {
        Collider hitCollider = UICamera.lastRaycastHit.collider;
        DropContainer container = hitCollider != null ? hitCollider.gameObject.GetComponent<DropContainer>() : null;
        if (container != null)
        {
            cachedTransform.parent = container.transform;
            Vector3 pos = cachedTransform.localPosition;
            pos.z = 0f;
            cachedTransform.localPosition = pos;
        }
        else
        {
            cachedTransform.parent = previousParent;
        }
        RequestTableLayout();
        UITools.RecheckWidgetPanels(gameObject);
    }

    // Asks the table this object is laid out in (here or above) to lay out its children again.
    void RequestTableLayout()
    {
        UITableLayout table = UITools.FindUpwards<UITableLayout>(gameObject);
        if (table != null)
            table.pendingLayout = true;
    }
}
