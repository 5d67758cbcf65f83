/*
 * Hands the command line to XUMEXAM::run and returns its exit code.
 */
#include "XUMEXAM.h"

int main(int argc, char *argv[])
{
    return xumexam::XUMEXAM::run(argc, argv);
}
