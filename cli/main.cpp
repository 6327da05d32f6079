// rv617t-cli: the programming station on the command line, on the process's own streams.
#include <unistd.h>

#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
    rv617::CliEnvironment env{std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) == 1, {}, {}};
    env.in_fd = STDIN_FILENO;
    return rv617::run_cli(argc, argv, env);
}
