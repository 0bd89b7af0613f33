#include "Classes/PlayerCommandLine.h"
#include "Classes/ProcessEntry.h"

int main(int argc, char** argv)
{
    // A bad player option is reported and the player still starts with the rest.
    ApplyPlayerCommandLine(ParsePlayerCommandLine(argc, argv));
    return KestoMain(argc, argv);
}
