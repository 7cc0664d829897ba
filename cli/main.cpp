/*
 * Prints the program name and version, then exits with success.
 */
#include "core/version.h"

#include <cstdio>

int main() {
    std::printf("qorva-cli %s\n", qorva::programVersion().data());
    return 0;
}
