#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "CliApp.h"

int main(int argc, char** argv)
{
    // A reader that goes away (| head) shows up as EPIPE, which ends the run quietly.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    TCliApp app(STDOUT_FILENO, STDERR_FILENO, std::cin);
    return app.Run(std::vector<std::string>(argv + 1, argv + argc));
}
