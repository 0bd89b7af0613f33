using KestoEngine;

// Restricts what may be typed into the text entry on the same object.
public class UIInputFilter : MonoBehaviour
{
    public enum InputFilterMode
    {
        NoFilter = 0,
        WholeNumber = 1,
        DecimalNumber = 2,
        LettersAndNumbers = 3,
        LowerCaseLogin = 4,
        PersonName = 5,
    }

    public InputFilterMode mode = InputFilterMode.NoFilter;

    void Start()
    {
        UITextEntry entry = GetComponent<UITextEntry>();
        if (entry != null)
            entry.charFilter = new UITextEntry.CharFilter(Validate);
    }

    static bool IsNumeral(char c) { return c >= '0' && c <= '9'; }
    static bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
    static bool IsSmall(char c) { return c >= 'a' && c <= 'z'; }

    // The character to add to text, or 0 to refuse ch.
    public char Validate(string text, char ch)
    {
        if (mode == InputFilterMode.NoFilter || !enabled)
            return ch;
        switch (mode)
        {
            case InputFilterMode.WholeNumber:
                if (IsNumeral(ch) || (ch == '-' && text.Length == 0))
                    return ch;
                return (char)0;
            case InputFilterMode.DecimalNumber:
                if (IsNumeral(ch) || (ch == '-' && text.Length == 0) || (ch == '.' && text.IndexOf('.') < 0))
                    return ch;
                return (char)0;
            case InputFilterMode.LettersAndNumbers:
                if (IsCapital(ch) || IsSmall(ch) || IsNumeral(ch))
                    return ch;
                return (char)0;
            case InputFilterMode.LowerCaseLogin:
                if (IsCapital(ch))
                    return (char)(ch + 32);
                if (IsSmall(ch) || IsNumeral(ch))
                    return ch;
                return (char)0;
            case InputFilterMode.PersonName:
            {
                char last = text.Length > 0 ? text[text.Length - 1] : ' ';
                if (IsSmall(ch))
                    return last == ' ' ? (char)(ch - 32) : ch;
                if (IsCapital(ch))
                    return (last == ' ' || last == '\'') ? ch : (char)(ch + 32);
                if (ch == '\'')
                    return (last != ' ' && last != '\'' && text.IndexOf('\'') < 0) ? ch : (char)0;
                if (ch == ' ')
                    return (last != ' ' && last != '\'') ? ch : (char)0;
                return (char)0;
            }
        }
        return (char)0;
    }
}
