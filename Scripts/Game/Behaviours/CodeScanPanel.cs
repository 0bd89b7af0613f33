using KestoEngine;

// The UI side of the code scanner: scan area, number read-out, guides and the result, and the
// code the scanner read. The scanner drives it with messages sent by name, one per handler.
public class CodeScanPanel : MonoBehaviour
{
    public const string ScanAreaSprite = "scan_area";
    public const string FoundText = "Code found";
    public const string NotFoundText = "Unknown code";
    public const string LowDensityText = "CodeScanPanel: low density move ";

    public string codeText = "";
    public GameObject frameObject;
    public GameObject numberObject;
    public GameObject guideObject;
    public GameObject scanArea;
    public GameObject resultLabelObject;
    public GameObject retryObject;
    public bool ready;
    public bool beforeScan = true;

    public void StartScan()
    {
        beforeScan = false;
        UISpriteWidget sprite = scanArea.GetComponent<UISpriteWidget>();
        sprite.spriteName = ScanAreaSprite;
        sprite.color = new Color(1f, 1f, 1f, 0f);
        UIAlphaTween tween = scanArea.GetComponent<UIAlphaTween>();
        tween.Reset();
        tween.startValue = 0f;
        tween.endValue = 1f;
        tween.repeat = UITweener.TweenRepeat.PlayOnce;
        tween.Play(true);
    }

    public void TintFrame()
    {
        frameObject.GetComponent<UISpriteWidget>().color = new Color(0f, 0f, 1f, 1f);
    }

    public void ShowNumber(int n)
    {
        numberObject.GetComponent<UISpriteWidget>().spriteName = n.ToString(System.Globalization.CultureInfo.InvariantCulture);
    }

    public void MoveScanArea(float value)
    {
        LayoutUtil.MoveY(scanArea, ScanAreaShift(value, Screen.dpi), true);
    }

    // How far the scan area moves for the scanner's value, by screen class.
    public static float ScanAreaShift(float value, float dpi)
    {
        if (ScreenMetrics.isRetinaTablet)
            return value * (1f - ScreenMetrics.widthRatio) / 10f;
        if (ScreenMetrics.isHighDensity)
            return value * (ScreenMetrics.referenceDpi / dpi) / 10f;
        if (ScreenMetrics.isLowDensity720)
        {
            ScriptLog.Log(LowDensityText + (value / 11f));
            return value / 11f;
        }
        return value / 10f;
    }

    // The scanner's plane lies in x and z, the panel's sprite in x and y.
    public void MatchScanArea(Vector3 planeScale)
    {
        scanArea.transform.localScale = new Vector3(planeScale.x, planeScale.z, 1f);
    }

    public void ShowGuides()
    {
        numberObject.SetActive(true);
        scanArea.SetActive(true);
        guideObject.SetActive(true);
    }

    public void HideAll()
    {
        numberObject.SetActive(false);
        scanArea.SetActive(false);
        guideObject.SetActive(false);
        resultLabelObject.SetActive(false);
    }

    public void ShowResult(bool found)
    {
        string text = found ? FoundText : NotFoundText;
        numberObject.SetActive(false);
        guideObject.SetActive(false);
        resultLabelObject.SetActive(true);
        UILabelWidget label = resultLabelObject.GetComponent<UILabelWidget>();
        if (label != null)
            label.text = text;
        retryObject.SetActive(false);
        if (beforeScan)
            SetScanAreaWhite(false);
    }

    public void ClearResult()
    {
        resultLabelObject.SetActive(false);
        retryObject.SetActive(true);
        if (beforeScan)
            SetScanAreaWhite(true);
    }

    // Before the scan animation the result handlers show the scan area white.
    void SetScanAreaWhite(bool tweening)
    {
        scanArea.GetComponent<UIAlphaTween>().enabled = tweening;
        scanArea.GetComponent<UISpriteWidget>().color = Color.white;
    }

    public void SetCode(string code)
    {
        codeText = code;
    }

    public void MarkReady()
    {
        ready = true;
    }

    public void PlayClick()
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
    }

    public void PlayNotice()
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId7);
    }

    public void PlayFinish()
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId19);
    }
}
