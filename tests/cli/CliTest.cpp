// kestravin-cli as a user runs it: the real binary, its bytes on standard
// output, its text on standard error, its exit status.
#include <gtest/gtest.h>

#include "CliRunner.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {


// kestravin-cli under a file size limit of a few KiB: its writes fail with
// EFBIG, or with SIGXFSZ left at its default the run is killed mid-write.
// The program ignores SIGXFSZ itself, so the limit shows up as EFBIG.
TRun RunCliWithFileSizeLimit(const std::vector<std::string>& args)
{
    // The binary's path becomes $0 and each argument a positional parameter, so exec "$0" "$@"
    // replaces the shell with the program under the limit set by ulimit -f, every argument passed
    // through as one word.
    std::vector<std::string> shell{"-c", "ulimit -f 8; exec \"$0\" \"$@\"", KESTRAVIN_CLI_PATH};
    shell.insert(shell.end(), args.begin(), args.end());
    // Run through /bin/sh; exec leaves no shell in between, so the status seen is the program's
    // own.
    return TChild(shell, "", "/bin/sh").Finish();
}

// --eval with args, killed by SIGTERM while it waits for its second statement;
// the shell's status is 128 + SIGTERM.
TRun RunCliKilledHalfway(const std::vector<std::string>& args)
{
    // The program reads its statements from a FIFO; opening the write end on descriptor 4 lets its
    // blocked open complete and, held open, keeps end of input from ever arriving, so after the
    // first statement it is still waiting when SIGTERM comes. The shell removes the FIFO's folder
    // and exits with the status wait reported.
    std::vector<std::string> shell{
        "-c",
        "d=$(mktemp -d); mkfifo \"$d/in\"; \"$0\" --eval \"$@\" < \"$d/in\" & pid=$!; exec 4> \"$d/in\"; echo 1 >&4; "
        "sleep 0.3; kill -TERM $pid; wait $pid; status=$?; rm -r \"$d\"; exit $status",
        KESTRAVIN_CLI_PATH};
    shell.insert(shell.end(), args.begin(), args.end());
    return TChild(shell, "", "/bin/sh").Finish();
}

// A file that cannot be opened yields an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// when the next line runs.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Entries other than . and .., sorted by the set; a folder that cannot be opened gives an empty
// set.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Permission bits with setuid, setgid and sticky, without the file type; if stat fails the zeroed
// struct makes the result 0.
mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// A fresh folder, removed with what it holds (no subfolders) at the end.
class TScratch {
public:
    // mkdtemp fills in the six X characters in place, which is why the template is a writable
    // array and not a string literal; failure throws.
    TScratch()
    {
        char name[] = "/tmp/kestravin-cli-test.XXXXXX";
        if (!mkdtemp(name)) throw std::runtime_error("mkdtemp");
        Path = name;
    }
    // A tmpfs mounted over the folder by the root-only cases is detached first, so the entries and
    // the folder removed are the folder's own; where nothing is mounted umount2 fails and the
    // failure is ignored. Entries are unlinked one by one, so a subfolder would make rmdir fail.
    ~TScratch()
    {
        umount2(Path.c_str(), MNT_DETACH);
        for (const std::string& name : Names(Path)) unlink((Path + "/" + name).c_str());
        rmdir(Path.c_str());
    }
    std::string operator/(const std::string& name) const { return Path + "/" + name; }
    std::string Path;
};

// 2^16 lines of 35 bytes: far more than the file systems below hold.
const std::string Wide = "A^B^C^D^E^F^G^H^I^J^K^L^M^N^O^P";

// One command-line run: its arguments, the exact standard output and error expected, and its exit
// status.
struct TCase {
    std::vector<std::string> Args;
    std::string Out, Err;
    int Status;
};

TEST(KestravinCli, CommandsEndToEnd)
{
    // Variables are listed in alphabetical order whatever order the expression names them in, and
    // rows count up with the first variable most significant. & binds tighter than ^: B^C&A is
    // B^(C&A), so row 011 gives 1^0 = 1 and row 111 gives 1^1 = 0. The 26-variable disjunction is
    // false only on the all-zero row, 2^26 − 1 = 67108863.
    const TCase cases[] = {
        {{"A&!B"}, "A\tB\tA&!B\r\nЛ\tЛ\tЛ\r\nЛ\tИ\tЛ\r\nИ\tЛ\tИ\r\nИ\tИ\tЛ\r\n", "", 0},
        {{"--encoding", "cp1251", "A&!B"},
         "A\tB\tA&!B\r\n\xCB\t\xCB\t\xCB\r\n\xCB\t\xC8\t\xCB\r\n\xC8\t\xCB\t\xC8\r\n\xC8\t\xC8\t\xCB\r\n", "", 0},
        {{"--digits", "--comma", "A&!B"}, "A,B,A&!B\r\n0,0,0\r\n0,1,0\r\n1,0,1\r\n1,1,0\r\n", "", 0},
        {{"B^C&A", "--digits"},
         "A\tB\tC\tB^C&A\r\n0\t0\t0\t0\r\n0\t0\t1\t0\r\n0\t1\t0\t1\r\n0\t1\t1\t1\r\n"
         "1\t0\t0\t0\r\n1\t0\t1\t1\r\n1\t1\t0\t1\r\n1\t1\t1\t0\r\n",
         "", 0},
        {{"--digits", "--encoding=utf-8", "--", "A | B"}, "A\tB\tA | B\r\n0\t0\t0\r\n0\t1\t1\r\n1\t0\t1\r\n1\t1\t1\r\n", "", 0},
        {{"A=1"}, "", "Недопустимый символ в позиции 2.\n", 1},
        {{"A&Б|1"}, "", "Недопустимый символ в позиции 3.\n", 1},
        {{"--", "-A"}, "", "Недопустимый символ в позиции 1.\n", 1},
        {{"A&(B|C"}, "", "Непарные скобки в позиции 6\n", 1},
        {{""}, "", "Выражение отсутствует!\n", 1},
        {{"--count", "A|B"}, "3\n", "", 0},
        {{"--count", "A&!A"}, "0\n", "", 0},
        {{"--count", "A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R|S|T|U|V|W|X|Y|Z"}, "67108863\n", "", 0},
        {{"--count", "A&"}, "", "Ошибка синтаксиса в позиции 2\n", 1},
        {{"--check", "A&!B"}, "Ошибок в выражении не обнаружено\n", "", 0},
        {{"--check", "--", "-1&A=2"}, "", "Ошибка синтаксиса в позиции 5\n", 1},
        {{"--check", "A|12Ы"}, "", "'12Ы' is not a valid integer value\n", 1},
        {{"--eval", "a=5", "A", "A=!A", "A B", "Alpha", "0x", "--", "-(!2147483647)"},
         "5\n5\n-6\n-6\n-2147483648\n", "Ошибка синтаксиса в позиции 3\n'0x' is not a valid integer value\n", 1},
        {{"--eval", "B=7"}, "7\n", "", 0},
    };
    // In the --eval case the statements run in order and a failing one does not stop the rest:
    // A=!A turns 5 into its bitwise complement −6, !2147483647 is −2147483648 and negating that
    // stays −2147483648, and the two failures make the status 1.
    for (const TCase& c : cases) {
        std::string shown;
        for (const std::string& arg : c.Args) shown += " '" + arg + "'";
        const TRun run = RunCli(c.Args);
        EXPECT_EQ(run.Out, c.Out) << shown;
        EXPECT_EQ(run.Err, c.Err) << shown;
        EXPECT_EQ(ExitCode(run), c.Status) << shown;
    }
}

TEST(KestravinCli, EvalReadsStatementsFromStandardInput)
{
    // Traced: A=3 gives 3, A|4 gives 7, the empty line is refused with the missing-expression
    // message, B=A^1 gives 2 and B gives 2; a CR before the LF is accepted, a last line without a
    // line break is still read, and the one refusal makes the status 1 without stopping the rest.
    const TRun run = RunCli({"--eval"}, "A=3\r\nA|4\n\nB=A^1\nB");
    EXPECT_EQ(run.Out, "3\n7\n2\n2\n");
    EXPECT_EQ(run.Err, "Выражение отсутствует!\n");
    EXPECT_EQ(ExitCode(run), 1);
}

TEST(KestravinCli, UsageErrors)
{
    // No expression, an unknown option, two expressions where one is taken, two commands together,
    // an option missing its value or given one outside its set, and options that do not go with
    // the command.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"-A"}, {"--bogus", "A"}, {"A", "B"}, {"--count"}, {"--count", "--eval", "A"},
        {"--digits", "--count", "A"}, {"--encoding", "koi8-r", "A"}, {"--encoding"}, {"--format", "md", "A"},
        {"--format"}, {"--count", "--format", "csv", "A"}, {"A", "-o"}, {"--output=", "A"},
    };
    for (const auto& args : cases) {
        const TRun run = RunCli(args);
        EXPECT_EQ(ExitCode(run), 2) << (args.empty() ? "(none)" : args.front());
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("kestravin-cli: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find("Usage: kestravin-cli"), std::string::npos) << run.Err;
    }
    // --help is honoured even after an expression and before an unknown option: the usage goes to
    // standard output and the status is 0.
    const TRun help = RunCli({"A", "--help", "--bogus"});
    EXPECT_EQ(ExitCode(help), 0);
    EXPECT_EQ(help.Out.rfind("Usage: kestravin-cli", 0), 0u);
    EXPECT_EQ(help.Err, "");
}

TEST(KestravinCli, ClosedPipeEndsQuietly)
{
    // 2^22 rows: far more than a pipe holds once the reader has gone.
    const TRun run = TChild({"--digits", "A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R|S|T|U|V"}, "").Finish(100);
    // With 22 variables the table has 2^22 rows; only its start is compared, and the run must
    // still end with status 0 and nothing on standard error.
    EXPECT_EQ(run.Out.substr(0, 4), "A\tB\t");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(ExitCode(run), 0);
}

TEST(KestravinCli, DashReadsTheExpressionFromStandardInput)
{
    // In the --equivalent case each side brings its own variable, so the comparison runs over
    // both, A and B, and both sides are 1 on every row.
    const struct {
        std::vector<std::string> Args;
        std::string In, Out, Err;
        int Status;
    } cases[] = {
        {{"--count", "-"}, "A&B\r\n", "1\n", "", 0},
        {{"--digits", "--", "-"}, "!A\n", "A\t!A\r\n0\t1\r\n1\t0\r\n", "", 0},
        {{"-"}, "A\n\n", "", "Недопустимый символ в позиции 2.\n", 1},  // only one line break dropped
        {{"--check", "-"}, "A|12Ы", "", "'12Ы' is not a valid integer value\n", 1},
        {{"--check", "-"}, "", "", "Выражение отсутствует!\n", 1},
        {{"--eval", "-"}, "", "", "Ошибка синтаксиса в позиции 1\n", 1},  // a statement, as before
        // Every command that takes EXPRESSIONs, in any place among them.
        {{"--vector", "-"}, "0110\n", "0110\n", "", 0},
        {{"--equivalent", "A|!A", "-"}, "B|!B",
         "{\"variables\":\"AB\",\"equivalent\":true,\"differing_rows\":0,\"first_difference\":null,"
         "\"values\":null,\"first_implies_second\":true,\"second_implies_first\":true}\n",
         "", 0},
        // Refused before anything is read (an input here could meet a closed pipe).
        {{"--post-table", "A", "-", "-"}, "", "", "", 2},
        {{"--equivalent", "-", "-"}, "", "", "", 2},
    };
    for (const auto& c : cases) {
        const TRun run = RunCli(c.Args, c.In);
        EXPECT_EQ(run.Out, c.Out) << c.Args.front() << " " << c.In;
        EXPECT_EQ(ExitCode(run), c.Status) << c.Args.front() << " " << c.In;
        // For the status-2 refusals only the opening line of standard error is required to match.
        if (c.Status == 2)
            EXPECT_EQ(run.Err.rfind("kestravin-cli: standard input (-) can stand for one EXPRESSION only\n", 0), 0u)
                << run.Err;
        else
            EXPECT_EQ(run.Err, c.Err) << c.Args.front() << " " << c.In;
    }
}

TEST(KestravinCli, TwentySixVariableVectorFromStandardInput)
{
    // 64 MiB of digits, far past what a command line takes: the function A.
    TScratch scratch;
    const std::string path = scratch.Path + "/vector";
    // 2^25 zeros then 2^25 ones, 2^26 = 67108864 digits in all, the longest vector the program
    // takes: as a function of 26 variables it is 1 exactly when the first and most significant
    // variable A is 1, so half the rows, 33554432, are true. The CR LF at the end is dropped like
    // any closing line break.
    WriteFile(path, std::string(std::size_t{1} << 25, '0') + std::string(std::size_t{1} << 25, '1') + "\r\n");
    // The file goes in by shell redirection ($0 is the program, $1 the file), and the command text
    // is spliced in unquoted, so "--form anf" becomes two arguments.
    auto run = [&](const std::string& command) {
        return TChild({"-c", "exec \"$0\" " + command + " - < \"$1\"", KESTRAVIN_CLI_PATH, path}, "", "/bin/sh")
            .Finish();
    };
    const TRun properties = run("--properties");
    EXPECT_EQ(properties.Out,
              "{\"variables\":\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\",\"rows\":67108864,\"true_rows\":33554432,"
              "\"status\":\"satisfiable\",\"essential\":\"A\",\"fictitious\":\"BCDEFGHIJKLMNOPQRSTUVWXYZ\","
              "\"post\":{\"T0\":true,\"T1\":true,\"S\":true,\"M\":true,\"L\":true},\"witnesses\":{},"
              "\"anf_monomials\":1,\"anf_degree\":1,\"essential_witnesses\":{\"A\":[\"00000000000000000000000000\",\"10000000000000000000000000\"]}}\n");
    EXPECT_EQ(ExitCode(properties), 0) << properties.Err;
    const TRun anf = run("--form anf");
    EXPECT_EQ(anf.Out, "A\n");
    EXPECT_EQ(ExitCode(anf), 0) << anf.Err;
}

// The descriptors and limits a run can meet, set up in the child before exec.
enum class TStdin { Text, Directory, Closed };
// Broken closes the pipe's read end before the fork; LimitedFile sends output to a file under a 64
// KiB size limit; Full is /dev/full, where every write fails.
enum class TStdout { Pipe, Broken, LimitedFile };
enum class TStderr { Pipe, Broken, Closed, Full };

// Name labels failures; AddressSpace becomes RLIMIT_AS in the child before execv, so it counts the
// loader and the libraries too.
struct TFaultCase {
    const char* Name;
    std::vector<std::string> Args;
    TStdin In;
    std::string Input;
    TStdout Out;
    TStderr Err;
    rlim_t AddressSpace;  // 0: no limit
    std::string ExpectedOut, ExpectedErr;
    int Status;
};

TRun RunFaultCase(const TFaultCase& c, const std::string& dir)
{
    // Input goes through a file rather than a pipe, so the parent never has to feed the child
    // while it reads its output, whatever the size (the long-line cases write 64 MiB).
    const std::string inputPath = dir + "/input", outputPath = dir + "/output";
    if (c.In == TStdin::Text) {
        const int fd = open(inputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || write(fd, c.Input.data(), c.Input.size()) != static_cast<ssize_t>(c.Input.size()))
            throw std::runtime_error("input file");
        close(fd);
    }
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    // A reader that has gone: the read end closed before the child writes.
    if (c.Out == TStdout::Broken) close(out[0]);
    if (c.Err == TStderr::Broken) close(err[0]);

    const pid_t pid = fork();
    // In the child every descriptor and limit is set up before execv; if execv fails, as it can
    // under a small address-space limit, the child exits with 127.
    if (pid == 0) {
        int in = -1;
        if (c.In == TStdin::Text) in = open(inputPath.c_str(), O_RDONLY);
        if (c.In == TStdin::Directory) in = open("/", O_RDONLY | O_DIRECTORY);
        // With no input asked for, descriptor 0 is closed outright, so the program's reads fail
        // with EBADF.
        if (in >= 0) dup2(in, 0); else close(0);
        if (c.Out == TStdout::LimitedFile) {
            // The descriptor open returns is only duplicated onto 1; the original is closed by the
            // loop below. Under the 64 KiB limit, writes past it fail with EFBIG while SIGXFSZ is
            // ignored.
            dup2(open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            const rlimit size{64 * 1024, 64 * 1024};
            setrlimit(RLIMIT_FSIZE, &size);
        } else {
            dup2(out[1], 1);
        }
        if (c.Err == TStderr::Closed) close(2);
        else if (c.Err == TStderr::Full) dup2(open("/dev/full", O_WRONLY), 2);
        else dup2(err[1], 2);
        // The program starts with only descriptors 0, 1 and 2, so pipe ends and the extra copies
        // made by open do not reach it.
        for (int fd = 3; fd < 64; ++fd) close(fd);
        if (c.AddressSpace) {
            const rlimit space{c.AddressSpace, c.AddressSpace};
            setrlimit(RLIMIT_AS, &space);
        }
        std::vector<char*> argv{const_cast<char*>(KESTRAVIN_CLI_PATH)};
        for (const std::string& arg : c.Args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(KESTRAVIN_CLI_PATH, argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    TRun run;
    // Standard output is read to its end, then standard error; a broken pipe's read end is already
    // closed and is skipped.
    for (const auto& [fd, text] : {std::pair{c.Out == TStdout::Broken ? -1 : out[0], &run.Out},
                                   std::pair{c.Err == TStderr::Broken ? -1 : err[0], &run.Err}}) {
        if (fd < 0) continue;
        char buffer[65536];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text->append(buffer, static_cast<std::size_t>(got));
        close(fd);
    }
    // Status holds the raw wait status, to be read with WIFEXITED and the like.
    waitpid(pid, &run.Status, 0);
    return run;
}

TEST(KestravinCli, EveryFailureHasItsMessageAndStatus)
{
    const std::string longLine = "A=5\n" + std::string(64 << 20, '(') + "\nA\n";
    // Sixteen variables: 2^16 rows of 35 bytes with --digits, far over the 64 KiB the limited file
    // takes.
    const std::string v16 = "A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P";
    // With standard error broken, closed or on /dev/full the message cannot arrive, yet the status
    // must be the same as with it: 1 for a rejection, 2 for a usage error. 2147483648 is one past
    // the largest 32-bit int. In the NUL case the length 10 is given because the literal would end
    // at its NUL; A=1 prints 1, the B=2 behind the NUL is not evaluated, so B then prints 0.
    const TFaultCase cases[] = {
        {"rejected, stderr broken", {"--check", "A&"}, TStdin::Text, "", TStdout::Pipe, TStderr::Broken, 0, "", "", 1},
        {"table rejected, stderr broken", {"A&"}, TStdin::Text, "", TStdout::Pipe, TStderr::Broken, 0, "", "", 1},
        {"count rejected, stderr broken", {"--count", "A&"}, TStdin::Text, "", TStdout::Pipe, TStderr::Broken, 0, "", "", 1},
        {"conversion, stderr broken", {"--eval", "2147483648"}, TStdin::Text, "", TStdout::Pipe, TStderr::Broken, 0,
         "", "", 1},
        {"lower case, stderr broken", {"a&b"}, TStdin::Text, "", TStdout::Pipe, TStderr::Broken, 0, "", "", 1},
        {"usage, stderr broken", {"--bogus"}, TStdin::Text, "", TStdout::Pipe, TStderr::Broken, 0, "", "", 2},
        {"usage, stderr closed", {"--bogus"}, TStdin::Text, "", TStdout::Pipe, TStderr::Closed, 0, "", "", 2},
        {"usage, stderr full", {"--bogus"}, TStdin::Text, "", TStdout::Pipe, TStderr::Full, 0, "", "", 2},
        {"rejected, stderr closed", {"--check", "A&"}, TStdin::Text, "", TStdout::Pipe, TStderr::Closed, 0, "", "", 1},
        {"rejected, then stdout broken", {"--eval", "A&", "1"}, TStdin::Text, "", TStdout::Broken, TStderr::Pipe, 0,
         "", "Ошибка синтаксиса в позиции 2\n", 1},
        {"eval, stdin a directory", {"--eval"}, TStdin::Directory, "", TStdout::Pipe, TStderr::Pipe, 0, "",
         "Ошибка чтения стандартного ввода после строки 0: Is a directory\n", 1},
        {"eval, stdin closed", {"--eval"}, TStdin::Closed, "", TStdout::Pipe, TStderr::Pipe, 0, "",
         "Ошибка чтения стандартного ввода после строки 0: Bad file descriptor\n", 1},
        {"dash, stdin a directory", {"--count", "-"}, TStdin::Directory, "", TStdout::Pipe, TStderr::Pipe, 0, "",
         "Ошибка чтения стандартного ввода после строки 0: Is a directory\n", 1},
        {"eval, long line over the memory limit", {"--eval"}, TStdin::Text, longLine, TStdout::Pipe, TStderr::Pipe,
         32 << 20, "5\n", "Ошибка чтения стандартного ввода после строки 1: Cannot allocate memory\n", 1},
        {"dash, long input over the memory limit", {"--check", "-"}, TStdin::Text, longLine, TStdout::Pipe,
         TStderr::Pipe, 32 << 20, "", "Ошибка чтения стандартного ввода после строки 1: Cannot allocate memory\n", 1},
        {"file-size limit", {"--digits", v16}, TStdin::Text, "", TStdout::LimitedFile, TStderr::Pipe, 0, "",
         "kestravin-cli: write: File too large\n", 1},
        {"a full device named by -o", {"-o", "/dev/full", "A"}, TStdin::Text, "", TStdout::Pipe, TStderr::Pipe, 0,
         "", "kestravin-cli: /dev/full: No space left on device\n", 1},
        // 26 variables at a limit the program starts under (with its solver's libraries) but its table does not fit.
        {"out of memory building a table", {"--vector", "A&B&C&D&E&F&G&H&I&J&K&L&M&N&O&P&Q&R&S&T&U&V&W&X&Y&Z"},
         TStdin::Text, "", TStdout::Pipe, TStderr::Pipe, 25000 << 10, "", "kestravin-cli: Cannot allocate memory\n", 1},
        // The engine ends a statement where no token begins and ignores the
        // rest; that is said, and is no rejection.
        {"eval, a statement cut by NUL", {"--eval"}, TStdin::Text, std::string("A=1\0B=2\nB\n", 10), TStdout::Pipe,
         TStderr::Pipe, 0, "1\n0\n",
         "Внимание: символ U+0000 в позиции 4 не начинает лексему; дальше строка не вычислена.\n", 0},
        {"eval, a statement cut by DEL", {"--eval", "5 \x7f &&&& (("}, TStdin::Text, "", TStdout::Pipe, TStderr::Pipe,
         0, "5\n", "Внимание: символ U+007F в позиции 3 не начинает лексему; дальше строка не вычислена.\n", 0},
        {"eval, a statement cut by a letter of no token", {"--eval", "A=2 Ы&"}, TStdin::Text, "", TStdout::Pipe,
         TStderr::Pipe, 0, "2\n", "Внимание: символ «Ы» (U+042B) в позиции 5 не начинает лексему; дальше строка не вычислена.\n", 0},
    };
    // One folder serves every case; each run rewrites its input and output files there.
    const TScratch dir;
    for (const TFaultCase& c : cases) {
        const TRun run = RunFaultCase(c, dir.Path);
        EXPECT_EQ(run.Out, c.ExpectedOut) << c.Name;
        EXPECT_EQ(run.Err, c.ExpectedErr) << c.Name;
        // No case may end by a signal, SIGPIPE from a broken pipe included; each must exit with
        // its own status.
        EXPECT_TRUE(WIFEXITED(run.Status)) << c.Name << ": ended by signal " << WTERMSIG(run.Status);
        EXPECT_EQ(ExitCode(run), c.Status) << c.Name;
    }
}

TEST(KestravinCli, LargeTableArrivesWhole)
{
    const TRun run = RunCli({"--digits", "--comma", "A^B^C^D^E^F^G^H^I^J^K^L^M^N^O^P"});
    ASSERT_EQ(ExitCode(run), 0);
    const std::size_t rows = std::size_t{1} << 16;
    // Header: 16 one-letter names each with its comma (32 bytes), the 31-byte expression and CR
    // LF; each of the 2^16 rows: 17 digits, 16 commas and CR LF, 35 bytes. The last row sets all
    // sixteen variables to 1, and the XOR of an even number of ones is 0, hence the final 37
    // bytes.
    EXPECT_EQ(run.Out.size(), 16 * 2 + 31 + 2 + rows * (17 * 2 - 1 + 2));
    EXPECT_EQ(run.Out.substr(run.Out.size() - 37), "\r\n1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0\r\n");
}

TEST(KestravinCli, AnalysisCommandsEndToEnd)
{
    // A value vector such as 0110 is a function of log2 of its length variables, named from A.
    // A&(B|C) and A&B|C differ on 001 and 011, so differing_rows is 2 and the first, 001, gives
    // values 0 and 1; where the first is 1 the second is too, not the reverse. A&B and A|B both
    // keep 0 and 1 and are monotone, so T0, T1 and M are missing; !(A|B) lies in none of the five
    // classes and is complete alone.
    const TCase cases[] = {
        {{"--properties", "!A&C&(B|!B)"},
         "{\"variables\":\"ABC\",\"rows\":8,\"true_rows\":2,\"status\":\"satisfiable\",\"essential\":\"AC\","
         "\"fictitious\":\"B\",\"post\":{\"T0\":true,\"T1\":false,\"S\":false,\"M\":false,\"L\":false},"
         "\"witnesses\":{\"T1\":\"111\",\"S\":\"000\",\"M\":[\"001\",\"101\"],\"L\":\"AC\"},\"anf_monomials\":2,"
         "\"anf_degree\":2,\"essential_witnesses\":{\"A\":[\"001\",\"101\"],\"C\":[\"000\",\"001\"]}}\n",
         "", 0},
        {{"--properties", "--", "01"},
         "{\"variables\":\"A\",\"rows\":2,\"true_rows\":1,\"status\":\"satisfiable\",\"essential\":\"A\","
         "\"fictitious\":\"\",\"post\":{\"T0\":true,\"T1\":true,\"S\":true,\"M\":true,\"L\":true},\"witnesses\":{},"
         "\"anf_monomials\":1,\"anf_degree\":1,\"essential_witnesses\":{\"A\":[\"0\",\"1\"]}}\n",
         "", 0},
        {{"--properties", "A&!A"},
         "{\"variables\":\"A\",\"rows\":2,\"true_rows\":0,\"status\":\"contradiction\",\"essential\":\"\","
         "\"fictitious\":\"A\",\"post\":{\"T0\":true,\"T1\":false,\"S\":false,\"M\":true,\"L\":true},"
         "\"witnesses\":{\"T1\":\"1\",\"S\":\"0\"},\"anf_monomials\":0,\"anf_degree\":-1,"
         "\"essential_witnesses\":{}}\n",
         "", 0},
        {{"--equivalent", "A&(B|C)", "A&B|C"},
         "{\"variables\":\"ABC\",\"equivalent\":false,\"differing_rows\":2,\"first_difference\":\"001\","
         "\"values\":[0,1],\"first_implies_second\":true,\"second_implies_first\":false}\n",
         "", 0},
        {{"--equivalent", "!(A&B)", "!A|!B"},
         "{\"variables\":\"AB\",\"equivalent\":true,\"differing_rows\":0,\"first_difference\":null,\"values\":null,"
         "\"first_implies_second\":true,\"second_implies_first\":true}\n",
         "", 0},
        {{"--equivalent", "0110", "A^B"},
         "{\"variables\":\"AB\",\"equivalent\":true,\"differing_rows\":0,\"first_difference\":null,\"values\":null,"
         "\"first_implies_second\":true,\"second_implies_first\":true}\n",
         "", 0},
        {{"--post-table", "A&B", "A|B"},
         "{\"functions\":[{\"T0\":true,\"T1\":true,\"S\":false,\"M\":true,\"L\":false},"
         "{\"T0\":true,\"T1\":true,\"S\":false,\"M\":true,\"L\":false}],\"complete\":false,"
         "\"missing\":[\"T0\",\"T1\",\"M\"],\"bases\":[]}\n",
         "", 0},
        {{"--post-table", "!(A|B)"},
         "{\"functions\":[{\"T0\":false,\"T1\":false,\"S\":false,\"M\":false,\"L\":false}],\"complete\":true,"
         "\"missing\":[],\"bases\":[[1]]}\n",
         "", 0},
        {{"--form", "pdnf", "!A&C&(B|!B)"}, "!A&!B&C | !A&B&C\n", "", 0},
        {{"--form=pcnf", "A^B"}, "(A|B)&(!A|!B)\n", "", 0},
        {{"--notation", "unicode", "--form", "anf", "0110"}, "A \xE2\x8A\x95 B\n", "", 0},
        {{"--form", "anf", "!(A^B&C)"}, "!(A ^ B&C)\n", "", 0},
        {{"--form", "dual", "A|B&C"}, "A&(B | C)\n", "", 0},
        {{"--form", "dual", "0111"}, "A&B\n", "", 0},
        {{"--form", "pcnf", "--notation=latex", "A|!A"}, "1\n", "", 0},
        {{"--vector", "A^B"}, "0110\n", "", 0},
        {{"--where", "0", "--digits", "A^B"}, "A\tB\tA^B\r\n0\t0\t0\r\n1\t1\t0\r\n", "", 0},
        {{"--where=1", "A&!A"}, "A\tA&!A\r\n", "", 0},
        {{"--digits", "0110"}, "A\tB\tF\r\n0\t0\t0\r\n0\t1\t1\r\n1\t0\t1\r\n1\t1\t0\r\n", "", 0},
        {{"--count", "0110"}, "2\n", "", 0},
        {{"--properties", "011"}, "",
         "Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не 3.\n", 1},
        {{"--form", "pdnf", "0110a"}, "", "Вектор значений состоит только из цифр 0 и 1: недопустимый символ в позиции 5.\n", 1},
        {{"--form", "pdnf", "0120"}, "", "Вектор значений состоит только из цифр 0 и 1: недопустимый символ в позиции 3.\n", 1},
        {{"--equivalent", "A", "B&"}, "", "Ошибка синтаксиса в позиции 2\n", 1},
        {{"--post-table", "A", "(B", "C&"}, "", "Непарные скобки в позиции 2\n", 1},
    };
    for (const TCase& c : cases) {
        std::string shown;
        for (const std::string& arg : c.Args) shown += " '" + arg + "'";
        const TRun run = RunCli(c.Args);
        EXPECT_EQ(run.Out, c.Out) << shown;
        EXPECT_EQ(run.Err, c.Err) << shown;
        EXPECT_EQ(ExitCode(run), c.Status) << shown;
    }
    // Each is refused with status 2: an unknown form or none, option pairs that do not go
    // together, one expression or none where more are needed, and a --where value other than 0 or
    // 1.
    const std::vector<std::vector<std::string>> usage = {
        {"--form", "bogus", "A"}, {"--form"}, {"--notation", "latex", "--vector", "A"}, {"--equivalent", "A"},
        {"--where", "2", "A"}, {"--post-table"}, {"--properties", "--count", "A"}, {"--digits", "--vector", "A"},
    };
    for (const auto& args : usage) {
        const TRun run = RunCli(args);
        EXPECT_EQ(ExitCode(run), 2) << args.front() << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_EQ(run.Err.rfind("kestravin-cli: ", 0), 0u) << run.Err;
    }
}
TEST(KestravinCli, OutputFileTakesWhatStandardOutputWouldHave)
{
    const TCase cases[] = {
        {{"--format", "markdown", "--digits", "A|B"}, "| A | B | A\\|B |\n| :-: | :-: | :-: |\n| 0 | 0 | 0 |\n"
                                                      "| 0 | 1 | 1 |\n| 1 | 0 | 1 |\n| 1 | 1 | 1 |\n", "", 0},
        {{"--comma", "--digits", "A"}, "A,A\r\n0,0\r\n1,1\r\n", "", 0},
        {{"--format=csv", "--digits", "A"}, "A,A\r\n0,0\r\n1,1\r\n", "", 0},
        {{"--count", "A|B"}, "3\n", "", 0},
        {{"--check", "A&!B"}, "Ошибок в выражении не обнаружено\n", "", 0},
        {{"--eval", "A=2", "A|1"}, "2\n3\n", "", 0},
        {{"--where", "1", "--format", "markdown", "--digits", "A^B"},
         "| A | B | A^B |\n| :-: | :-: | :-: |\n| 0 | 1 | 1 |\n| 1 | 0 | 1 |\n", "", 0},
        {{"--where", "0", "--format", "csv", "A&B"}, "A,B,A&B\r\nЛ,Л,Л\r\nЛ,И,Л\r\nИ,Л,Л\r\n", "", 0},
        {{"--form", "pdnf", "A^B"}, "!A&B | A&!B\n", "", 0},
        {{"--vector", "A^B"}, "0110\n", "", 0},
    };
    for (const TCase& c : cases) {
        // A fresh folder per case, so the check that out is its only entry also shows no temporary
        // file was left behind.
        TScratch scratch;
        std::vector<std::string> args = c.Args;
        args.insert(args.begin(), {"-o", scratch / "out"});
        const TRun run = RunCli(args);
        EXPECT_EQ(ExitCode(run), c.Status) << c.Args.front();
        EXPECT_EQ(run.Out, "") << c.Args.front();
        EXPECT_EQ(run.Err, c.Err) << c.Args.front();
        EXPECT_EQ(ReadFile(scratch / "out"), c.Out) << c.Args.front();
        EXPECT_EQ(Names(scratch.Path), std::set<std::string>{"out"}) << c.Args.front();
    }
    // -o - names standard output itself.
    const TRun toStdout = RunCli({"--count", "-o", "-", "A"});
    EXPECT_EQ(toStdout.Out, "1\n");
}

TEST(KestravinCli, OutputFileReplacedWholeKeepingItsMode)
{
    TScratch scratch;
    WriteFile(scratch / "old", "old\n");
    chmod((scratch / "old").c_str(), 0640);
    // The link is relative, resolved inside the folder; writing through it must replace old's
    // contents, keep its 0640 mode and leave link a symbolic link.
    symlink("old", (scratch / "link").c_str());
    ASSERT_EQ(ExitCode(RunCli({"--digits", "--output", scratch / "link", "A"})), 0);
    EXPECT_EQ(ReadFile(scratch / "old"), "A\tA\r\n0\t0\r\n1\t1\r\n");
    EXPECT_EQ(ModeOf(scratch / "old"), 0640u);
    struct stat link {};
    EXPECT_EQ(lstat((scratch / "link").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link itself stays a link";

    // umask can only be read by setting it, so it is set to 0 and at once set back.
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(ExitCode(RunCli({"--digits", "-o", scratch / "new", "A"})), 0);
    // A new file gets 0666 less the umask, 0644 under a umask of 022.
    EXPECT_EQ(ModeOf(scratch / "new"), 0666u & ~mask);
    EXPECT_EQ(Names(scratch.Path), (std::set<std::string>{"old", "link", "new"}));
}

// A rejected expression, a write that fails half-way, a run killed half-way:
// the old file stays as it was and nothing else is left in its folder.
TEST(KestravinCli, FailedOutputLeavesTheOldFile)
{
    // Old content intact and old the only entry: no temporary file may be left in any of these
    // cases.
    auto expectUntouched = [](const TScratch& scratch, const std::string& what) {
        EXPECT_EQ(ReadFile(scratch / "old"), "old\n") << what;
        EXPECT_EQ(Names(scratch.Path), std::set<std::string>{"old"}) << what;
    };
    {
        TScratch scratch;
        WriteFile(scratch / "old", "old\n");
        const TRun run = RunCli({"-o", scratch / "old", "A&"});
        EXPECT_EQ(ExitCode(run), 1);
        expectUntouched(scratch, "rejected");
    }
    {
        TScratch scratch;
        WriteFile(scratch / "old", "old\n");
        // The Wide table, about 2.3 MB, runs past the few KiB allowed, so the write fails part
        // way.
        const TRun run = RunCliWithFileSizeLimit({"--digits", "-o", scratch / "old", Wide});
        EXPECT_EQ(ExitCode(run), 1);
        EXPECT_NE(run.Err.find("File too large"), std::string::npos) << run.Err;
        expectUntouched(scratch, "file size limit");
    }
    {
        TScratch scratch;
        WriteFile(scratch / "old", "old\n");
        const TRun run = RunCliKilledHalfway({"-o", scratch / "old"});
        // The shell reports the killed program as 128 + SIGTERM, 143 on Linux.
        EXPECT_EQ(ExitCode(run), 128 + SIGTERM);
        expectUntouched(scratch, "killed");
    }
    // The three cases above have already run when the rest is skipped.
    if (geteuid() != 0) GTEST_SKIP() << "a full and a read-only file system need root to mount";
    for (const char* state : {"full", "read-only"}) {
        TScratch scratch;
        // A 64 KiB tmpfs over the folder: the 2.3 MB table cannot fit, so writing fails with
        // ENOSPC; remounted read-only after old is written, the run fails with EROFS.
        ASSERT_EQ(mount("tmpfs", scratch.Path.c_str(), "tmpfs", 0, "size=64k"), 0) << strerror(errno);
        WriteFile(scratch / "old", "old\n");
        if (std::string(state) == "read-only") {
            ASSERT_EQ(mount(nullptr, scratch.Path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        }
        const TRun run = RunCli({"--digits", "-o", scratch / "old", Wide});
        EXPECT_EQ(ExitCode(run), 1) << state;
        EXPECT_NE(run.Err.find(std::string(state) == "full" ? "No space left on device" : "Read-only file system"),
                  std::string::npos)
            << run.Err;
        expectUntouched(scratch, state);
    }
}

TEST(KestravinCli, OutputToWhatIsNotARegularFileGoesStraightThere)
{
    EXPECT_EQ(ExitCode(RunCli({"-o", "/dev/null", Wide})), 0);
    const TRun full = RunCli({"-o", "/dev/full", "A"});
    EXPECT_EQ(ExitCode(full), 1);
    EXPECT_NE(full.Err.find("No space left on device"), std::string::npos) << full.Err;

    TScratch scratch;
    ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing blocks until it has a reader, so the reader thread starts before
    // the run and reads until the program closes its end; the 3 must arrive through the FIFO
    // itself.
    std::thread reader([&] { received = ReadFile(scratch / "fifo"); });
    const TRun run = RunCli({"--count", "-o", scratch / "fifo", "A|B"});
    reader.join();
    EXPECT_EQ(ExitCode(run), 0);
    EXPECT_EQ(received, "3\n");

    // A missing folder in the path gives ENOENT, reported with the path as given.
    const TRun missing = RunCli({"-o", scratch / "no/such/folder", "A"});
    EXPECT_EQ(ExitCode(missing), 1);
    EXPECT_EQ(missing.Err, "kestravin-cli: " + (scratch / "no/such/folder") + ": No such file or directory\n");
}

}  // namespace

namespace {

// An ordinary user for the cases where permissions matter, when the tests run as root.
constexpr uid_t kUser = 65534;

// Every open(2) with O_TMPFILE fails with EOPNOTSUPP, as on a filesystem
// without it, for this process and what it starts.
bool RefuseUnnamedTemporaryFiles()
{
    // Traced on x86-64: for openat the flags are its third argument, for open its second, and
    // either is tested against the O_TMPFILE bit without O_DIRECTORY, since O_TMPFILE includes
    // O_DIRECTORY and plain directory opens must pass; a match returns EOPNOTSUPP. Any other call,
    // and any call from another architecture, is allowed. Only the low 32 bits of the flags are
    // loaded, which hold these bits.
    const sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 8),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_STMT(BPF_JMP | BPF_JA, 2),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_open, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), const_cast<sock_filter*>(filter)};
    // No new privileges must be set first, or installing a filter without CAP_SYS_ADMIN fails; the
    // filter then holds for this process and everything it execs, and cannot be removed.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

enum class TNeeds { Nothing, Root, NoUnnamedTemporaries };

// A case of the failure table set up by the shell in a fresh folder: $K is
// kestravin-cli, $AS_USER runs a command as an ordinary user (nothing when
// the tests run as one). What the script writes and its status are compared.
struct TScriptCase {
    std::string Name;
    std::string Script;
    std::string Out, Err;
    int Status;
    // What a case requires: root to make a file of another user, or the filter refusing O_TMPFILE.
    TNeeds Needs;
};

TRun RunScript(const TScriptCase& c, const std::string& folder)
{
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    // Child exit codes: 126 when the folder cannot be entered, 125 when the filter cannot be
    // installed, 127 when /bin/sh cannot be executed.
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd = 3; fd < 64; ++fd) close(fd);
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("K", KESTRAVIN_CLI_PATH, 1);
        // When the tests run as root, setpriv runs the command as uid and gid 65534 with no
        // supplementary groups; otherwise AS_USER is empty and the command runs as is.
        setenv("AS_USER", geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups --" : "", 1);
        // The filter is installed after the fork, so only the script and the programs it starts
        // are affected, not the test process.
        if (c.Needs == TNeeds::NoUnnamedTemporaries && !RefuseUnnamedTemporaryFiles()) _exit(125);
        execl("/bin/sh", "sh", "-c", c.Script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    TRun run;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.Out, &run.Err};
    // Both pipes are polled together, so a script that fills one while the other is idle cannot
    // block; a read of 0 or an error closes that pipe, and the loop ends once both are closed.
    // POLLHUP counts too, because a pipe whose writers have all gone may report only that.
    for (int open = 2; open > 0;) {
        poll(fds, 2, -1);
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[65536];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) texts[i]->append(buffer, static_cast<std::size_t>(got));
            if (got <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    waitpid(pid, &run.Status, 0);
    return run;
}

// Waits for the named temporary file of -o out, then sends the signal.
std::string KilledWhileWriting(const char* signal)
{
    // A list run in the background starts with SIGINT and SIGQUIT ignored, which env undoes.
    return std::string("mkfifo in; env --default-signal \"$K\" --eval -o out < in & p=$!; exec 3> in; "
                       "yes -- -2147483647 | head -n 100000 >&3; n=0; "
                       "until ls -A | grep -q '^\\.out\\.' || [ $n -gt 200 ]; do sleep 0.05; n=$((n+1)); done; "
                       "kill -s ") +
           signal + " $p; { wait $p; } 2>/dev/null; echo $?; exec 3>&-; ls -A";
}

}  // namespace

TEST(KestravinCli, EveryFailureSetUpByTheShellHasItsAnswer)
{
    // The table wrapped in single quotes, to reach the program as one word.
    const std::string wide = "'" + Wide + "'";
    // In the /dev/stdout cases the log keeps precious and gains 1 after it, so the program wrote
    // through its inherited descriptor in append mode rather than replacing log. The 250- and
    // 255-byte names end with exit 0, the count 1 and exactly one entry in the folder. In the
    // another-user case, stat prints owner root and mode 644, unchanged.
    std::vector<TScriptCase> cases = {
        // A path to one of the program's own descriptors is that descriptor,
        // not the file behind it to be replaced.
        {"-o /dev/stdout appends", "printf 'precious\\n' > log; \"$K\" -o /dev/stdout --count A >> log; echo $?; cat log",
         "0\nprecious\n1\n", "", 0, TNeeds::Nothing},
        {"-o /dev/stdout between other output",
         "{ echo header; \"$K\" -o /dev/stdout --count A; echo footer; } > report; cat report", "header\n1\nfooter\n", "",
         0, TNeeds::Nothing},
        {"-o /dev/stderr", "printf 'precious\\n' > log; \"$K\" -o /dev/stderr --count A 2>> log; cat log",
         "precious\n1\n", "", 0, TNeeds::Nothing},
        {"-o /dev/fd/N", "printf 'precious\\n' > log; exec 5>> log; \"$K\" -o /dev/fd/5 --count A; exec 5>&-; cat log",
         "precious\n1\n", "", 0, TNeeds::Nothing},
        {"-o /proc/self/fd/N",
         "printf 'precious\\n' > log; exec 5>> log; \"$K\" -o /proc/self/fd/5 --count A; exec 5>&-; cat log",
         "precious\n1\n", "", 0, TNeeds::Nothing},
        {"-o another path to standard output's file", "printf 'precious\\n' > log; \"$K\" -o ./log --count A >> log; cat log",
         "precious\n1\n", "", 0, TNeeds::Nothing},
        {"-o a descriptor not open", "\"$K\" -o /dev/fd/7 --count A; echo $?; ls -A", "1\n",
         "kestravin-cli: /dev/fd/7: Bad file descriptor\n", 0, TNeeds::Nothing},
        // Standard input read whole first: its file is replaced like any other.
        {"-o the file standard input reads", "printf 'A|B' > f; \"$K\" -o f --count - < f; cat f", "3\n", "", 0,
         TNeeds::Nothing},
        // The unproven note is not a rejection, even when nobody reads the form.
        {"unproven form into a closed pipe",
         "awk 'BEGIN { srand(7); for (i = 0; i < 4096; i++) printf \"%d\", rand() < 0.5 }' > v; "
         "{ \"$K\" --form mdnf --time-limit 0.01 - < v 2> /dev/null; echo $? > status; } | head -c0; cat status; "
         "\"$K\" --form mdnf --time-limit 0.01 - < v 2>&1 > /dev/null | grep -c 'не доказана'",
         "0\n1\n", "", 0, TNeeds::Nothing},
        {"a file name of 250 bytes", "n=$(printf 'a%.0s' $(seq 250)); \"$K\" -o $n --count 'A&B'; echo $?; cat $n; ls -A | wc -l",
         "0\n1\n1\n", "", 0, TNeeds::Nothing},
        {"a file name of 255 bytes, no O_TMPFILE",
         "n=$(printf 'b%.0s' $(seq 255)); \"$K\" -o $n --count 'A&B'; echo $?; cat $n; ls -A | wc -l", "0\n1\n1\n", "", 0,
         TNeeds::NoUnnamedTemporaries},
        {"a file the user may not write", "$AS_USER sh -c 'printf old > f; chmod 444 f; \"$K\" -o f --count A; echo $?'; cat f",
         "1\nold", "kestravin-cli: f: Permission denied\n", 0, TNeeds::Nothing},
        {"another user's file in the user's folder",
         "printf old > f; $AS_USER \"$K\" -o f --count A; echo $?; cat f; stat -c ' %U %a' f", "1\nold root 644\n",
         "kestravin-cli: f: Permission denied\n", 0, TNeeds::Root},
        {"a dangling link, absolute", "ln -s \"$PWD/new\" dang; \"$K\" -o dang --count A; echo $?; cat new; [ -L dang ] && echo link",
         "0\n1\nlink\n", "", 0, TNeeds::Nothing},
        {"a dangling chain of relative links, no O_TMPFILE",
         "ln -s new l1; ln -s l1 l2; \"$K\" -o l2 --count A; echo $?; cat new; [ -L l1 ] && [ -L l2 ] && ls -A",
         "0\n1\nl1\nl2\nnew\n", "", 0, TNeeds::NoUnnamedTemporaries},
        {"a link into a missing folder", "ln -s \"$PWD/none/new\" dang; \"$K\" -o dang --count A; echo $?; ls -A", "1\ndang\n",
         "kestravin-cli: dang: No such file or directory\n", 0, TNeeds::Nothing},
        // procfs makes no file beside /proc/version and answers ENOENT for it: the reason is that it cannot be written.
        {"a file of procfs", "\"$K\" -o /proc/version --count A; echo $?", "1\n",
         "kestravin-cli: /proc/version: Permission denied\n", 0, TNeeds::Nothing},
        {"a link loop", "ln -s l1 l2; ln -s l2 l1; \"$K\" -o l1 --count A; echo $?", "1\n",
         "kestravin-cli: l1: Too many levels of symbolic links\n", 0, TNeeds::Nothing},
        // The input is checked before FILE is opened: a FIFO nobody reads is never met.
        {"a FIFO behind a syntax error", "mkfifo ff; timeout 2 \"$K\" -o ff 'A&'; echo $?", "1\n",
         "Ошибка синтаксиса в позиции 2\n", 0, TNeeds::Nothing},
        {"a file-size limit names the file", "ulimit -f 8; \"$K\" --digits -o f " + wide + "; echo $?; ls -A", "1\n",
         "kestravin-cli: f: File too large\n", 0, TNeeds::Nothing},
    };
    // Every signal whose default is to end the process takes the named temporary file with it.
    for (const auto& [signal, number] :
         {std::pair{"QUIT", SIGQUIT}, {"USR1", SIGUSR1}, {"USR2", SIGUSR2}, {"ALRM", SIGALRM}, {"XCPU", SIGXCPU},
          {"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}, {"PROF", SIGPROF}, {"VTALRM", SIGVTALRM}})
        cases.push_back({std::string("SIG") + signal + " while writing, no O_TMPFILE", KilledWhileWriting(signal),
                         std::to_string(128 + number) + "\nin\n", "", 0, TNeeds::NoUnnamedTemporaries});
    const bool root = geteuid() == 0;
    for (const TScriptCase& c : cases) {
        // Root-only cases are reported as skipped by name and the rest still run.
        if (c.Needs == TNeeds::Root && !root) {
            std::cout << "[  SKIPPED ] " << c.Name << ": needs root to make another user's file\n";
            continue;
        }
        // Each case gets a fresh folder; when the tests run as root it is handed to user 65534 so
        // commands run through AS_USER can write there.
        TScratch scratch;
        // The ordinary user works in a folder of its own.
        if (root && chown(scratch.Path.c_str(), kUser, kUser) != 0) FAIL() << "chown";
        const TRun run = RunScript(c, scratch.Path);
        EXPECT_EQ(run.Out, c.Out) << c.Name;
        EXPECT_EQ(run.Err, c.Err) << c.Name;
        EXPECT_EQ(ExitCode(run), c.Status) << c.Name;
    }
}

namespace {

// The processes whose parent is pid, from /proc.
std::vector<pid_t> ChildrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    // Only all-digit names in /proc are processes.
    for (const std::string& name : Names("/proc")) {
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process that ends between listing and reading gives an empty text, which has no ')'
        // and is skipped.
        std::istringstream stat(ReadFile("/proc/" + name + "/stat"));
        std::string field;
        // pid (comm) state ppid: the command may hold blanks, so read past its last ')'.
        std::string line = stat.str();
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == pid) children.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return children;
}

}  // namespace

// The exact search once ran in a forked solver child that outlived a killed
// parent; it now runs in process, so a signal leaves nothing running.
TEST(KestravinCli, SearchLeavesNoProcessBehindAnySignal)
{
    // What the killed program leaves behind is adopted here and can be seen.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    std::mt19937 random(12);
    std::string vector;
    // A fixed seed gives the same 4096 digits every run, a function of 12 variables, 2^12 = 4096.
    for (int i = 0; i < 4096; ++i) vector += static_cast<char>('0' + (random() & 1));
    // SIGKILL cannot be caught, so it checks that nothing outlives even a parent given no chance
    // to clean up.
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
        // --time-limit 600 keeps the search running far past the 1.5 s wait, so the signal lands
        // while the search is still going.
        TChild cli({"--form", "mdnf", "--time-limit", "600", "-"}, vector);
        // Well into the cover search of a 12-variable function.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(ChildrenOf(cli.Pid()).empty()) << "the search started a process of its own";
        kill(cli.Pid(), signal);
        const TRun run = cli.Finish();
        // The program must die of the signal itself, not catch it and exit.
        EXPECT_TRUE(WIFSIGNALED(run.Status) && WTERMSIG(run.Status) == signal) << strsignal(signal);
        int status = 0;
        // As subreaper the test inherits any orphan of the killed program; waitpid(-1, WNOHANG)
        // returning -1 means no child at all is left, while 0 or a pid would mean one outlived it.
        EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "a process outlived its parent's " << strsignal(signal);
    }
    // Turned off so orphans of later tests are no longer adopted here.
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Down to the limit where the program cannot even start, every run either
// succeeds or says it ran out of memory: never an abort.
TEST(KestravinCli, NoMemoryIsReportedAtEveryLimit)
{
    // Two million levels of nesting around A; A has no value set, so the statement gives 0.
    std::string nested = std::string(2000000, '(') + "A" + std::string(2000000, ')');
    std::string chain;
    while (chain.size() < (std::size_t{4} << 20)) chain += "(A&B|C^!D)&(E|F^G&H)|";
    // The chain is repeated until it reaches 4 MiB and closed with a last A, since each piece ends
    // in |.
    chain += "A";
    // Input refers to nested or chain rather than holding its own copy of the large text.
    const struct {
        std::vector<std::string> Args;
        const std::string& Input;
        std::string Out;
    } commands[] = {
        {{"--vector", "A&B&C&D&E&F&G&H&I&J&K&L&M&N&O&P&Q&R&S&T&U&V&W&X"}, "",
         std::string((std::size_t{1} << 24) - 1, '0') + "1\n"},
        {{"--eval"}, nested, "0\n"},
        {{"--count", "-"}, chain, "176\n"},
    };
    std::vector<rlim_t> limits;
    // Limits from 5 MiB to 31 MiB in 1 MiB steps (kib counts KiB, shifted by 10 into bytes), then
    // 32 to 160 MiB in 16 MiB steps: 27 + 9 = 36 limits per command.
    for (rlim_t kib = 5 << 10; kib < 32 << 10; kib += 1024) limits.push_back(kib << 10);
    for (rlim_t mib = 32; mib <= 160; mib += 16) limits.push_back(mib << 20);
    const TScratch dir;
    for (const auto& command : commands) {
        for (rlim_t limit : limits) {
            const TFaultCase c{"", command.Args, TStdin::Text, command.Input, TStdout::Pipe, TStderr::Pipe, limit, "",
                               "", 0};
            const TRun run = RunFaultCase(c, dir.Path);
            const std::string shown = command.Args.front() + " at " + std::to_string(limit >> 10) + " KiB";
            // ASSERT stops the test at the first run ended by a signal, such as an abort.
            ASSERT_TRUE(WIFEXITED(run.Status)) << shown << ": ended by signal " << WTERMSIG(run.Status) << run.Err;
            if (ExitCode(run) == 127) continue;  // the loader's: the program never ran
            // A run that succeeds must give the whole expected output, such as the 24-variable
            // AND's vector of 2^24 − 1 zeros and a final 1.
            if (ExitCode(run) == 0) {
                EXPECT_EQ(run.Out, command.Out) << shown;
                continue;
            }
            // Any other outcome must be status 1 with one of the two out-of-memory messages, from
            // an allocation or from reading standard input.
            EXPECT_EQ(ExitCode(run), 1) << shown;
            EXPECT_TRUE(run.Err == "kestravin-cli: Cannot allocate memory\n" ||
                        run.Err == "Ошибка чтения стандартного ввода после строки 0: Cannot allocate memory\n")
                << shown << ": " << run.Err;
        }
    }
}
