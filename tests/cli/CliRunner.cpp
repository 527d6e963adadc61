#include "CliRunner.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

TChild::TChild(const std::vector<std::string>& args, const std::string& input, const std::string& program)
{
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&FPid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("posix_spawn");
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("write");
    close(in[1]);
    Out = out[0];
    Err = err[0];
}

TRun TChild::Finish(std::size_t limit, int interruptAfterMs)
{
    TRun run;
    pollfd fds[2] = {{Out, POLLIN, 0}, {Err, POLLIN, 0}};
    std::string* texts[2] = {&run.Out, &run.Err};
    int open = 2;
    bool interrupted = interruptAfterMs < 0;
    while (open > 0) {
        if (poll(fds, 2, interrupted ? -1 : interruptAfterMs) == 0 && !interrupted) {
            kill(FPid, SIGINT);
            interrupted = true;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[65536];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) texts[i]->append(buffer, static_cast<std::size_t>(got));
            if (got <= 0 || (i == 0 && texts[0]->size() >= limit)) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    waitpid(FPid, &run.Status, 0);
    return run;
}

int ExitCode(const TRun& run) { return WIFEXITED(run.Status) ? WEXITSTATUS(run.Status) : -1; }
