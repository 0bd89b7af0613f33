using KestoEngine;

// Shows or hides an object when its own object is clicked.
public class UIClickActivator : MonoBehaviour
{
    public GameObject activationTarget;
    public bool activate = true;

    void OnUiClick()
    {
        if (activationTarget != null)
            UITools.SetBranchActive(activationTarget, activate);
    }
}
