// One row of the code table: a creature name and its scan code.
public class CodePair
{
    public string name;
    public string code;
}
