/*
 * Passes the command line straight to KestoMain and returns its result.
 */
#include "Classes/ProcessEntry.h"

int main(int argc, char** argv)
{
    return KestoMain(argc, argv);
}
