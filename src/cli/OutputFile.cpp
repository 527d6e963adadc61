#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include <system_error>

namespace {

// The named temporary file, for the signal handler: a run stopped by a signal
// leaves nothing behind.
char TemporaryName[PATH_MAX];
volatile std::sig_atomic_t HaveTemporary = 0;

extern "C" void RemoveTemporaryAndDie(int signal)
{
    if (HaveTemporary) unlink(TemporaryName);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Every signal whose default action ends the process, but SIGKILL and SIGSTOP,
// which cannot be caught.
void RemoveTemporaryOnSignals()
{
    static const int signals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                  SIGSTKFLT, SIGIO,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPWR, SIGSYS};
    auto install = [](int signal) {
        struct sigaction old {};
        // A signal ignored by whoever started us (nohup) or by main stays ignored.
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndDie;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    };
    for (int signal : signals) install(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) install(signal);
}

void SetTemporaryName(const std::string& name)
{
    HaveTemporary = 0;
    if (name.size() >= sizeof TemporaryName) return;
    std::memcpy(TemporaryName, name.c_str(), name.size() + 1);
    HaveTemporary = 1;
}

[[noreturn]] void Raise(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

[[noreturn]] void Raise(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

std::string Folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "<folder>/.<name>." and six random letters, the name cut (never inside a
// UTF-8 character) so that the whole fits NAME_MAX however long FILE's is.
std::string TemporaryNameFor(const std::string& path)
{
    static std::mt19937 random{std::random_device{}()};
    constexpr std::size_t kAdded = 8;  // the dot before, the dot after and six letters
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t length = path.size() - start;
    if (length > NAME_MAX - kAdded) {
        length = NAME_MAX - kAdded;
        while (length > 0 && (static_cast<unsigned char>(path[start + length]) & 0xC0) == 0x80) --length;
    }
    std::string name = (slash == std::string::npos ? std::string("./") : path.substr(0, start)) + "." +
                       path.substr(start, length) + ".";
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
    return name;
}

// The descriptor that path names by the system's names for a process's own
// descriptors, or -1. These are written to as they are: opening them again
// would reach the file behind and replace it.
int DescriptorNamed(const std::string& path)
{
    if (path == "/dev/stdin") return 0;
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    const std::string prefixes[] = {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/",
                                    "/proc/" + std::to_string(getpid()) + "/fd/"};
    for (const std::string& prefix : prefixes) {
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string number = path.substr(prefix.size());
        if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::stoi(number);
    }
    return -1;
}

bool Writable(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

// FILE with the symbolic links of its last part followed to their end, which
// need not exist: a dangling link's target is created, not the link replaced.
std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        char target[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), target, sizeof target);
        if (length < 0) Raise(path);
        if (static_cast<std::size_t>(length) >= sizeof target) Raise(ENAMETOOLONG, path);
        const std::string next(target, static_cast<std::size_t>(length));
        current = next.front() == '/' ? next : Folder(current) + "/" + next;
    }
    Raise(ELOOP, path);
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

TOutputFile::TOutputFile(std::string path) : FName(std::move(path)) {}

int TOutputFile::Open()
{
    if (FFd >= 0) return FFd;
    const int named = DescriptorNamed(FName);
    if (named >= 0) return UseDescriptor(named);
    struct stat status {};
    const bool exists = stat(FName.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) Raise(FName);
    if (exists) {
        // A read-only standard input is not a place to write to: such a FILE
        // is replaced like any other, once the input has been read.
        for (int fd : {1, 2, 0}) {
            struct stat open {};
            if (fstat(fd, &open) == 0 && open.st_dev == status.st_dev && open.st_ino == status.st_ino && Writable(fd))
                return UseDescriptor(fd);
        }
    }
    if (exists && !S_ISREG(status.st_mode)) {
        FDirect = true;
        FFd = open(FName.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (FFd < 0) Raise(FName);
        FOwned = true;
        return FFd;
    }
    FPath = FollowLinks(FName);
    // Refused where > would refuse: the rename needs only the folder.
    if (exists && faccessat(AT_FDCWD, FPath.c_str(), W_OK, AT_EACCESS) != 0) Raise(FName);
    RemoveTemporaryOnSignals();
    OpenTemporary();
    FOwned = true;
    // Owner and group are kept where we may (as root); the mode always.
    if ((exists && fchown(FFd, status.st_uid, status.st_gid) != 0 && errno != EPERM) ||
        fchmod(FFd, exists ? status.st_mode & 07777 : NewFileMode()) != 0) {
        const int error = errno;
        Discard();
        Raise(error, FName);
    }
    return FFd;
}

int TOutputFile::UseDescriptor(int fd)
{
    if (fcntl(fd, F_GETFL) < 0) Raise(FName);
    if (!Writable(fd)) Raise(EBADF, FName);
    FDirect = true;
    FOwned = false;
    FFd = fd;
    return FFd;
}

void TOutputFile::OpenTemporary()
{
#ifdef O_TMPFILE
    FFd = open(Folder(FPath).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (FFd >= 0) return;
#endif
    for (;;) {
        const std::string name = TemporaryNameFor(FPath);
        SetTemporaryName(name);
        FFd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (FFd >= 0) {
            FTemporary = name;
            return;
        }
        HaveTemporary = 0;
        if (errno == EEXIST) continue;
        // A folder that is there but makes no file (procfs answers ENOENT, as for
        // /proc/version) refuses the write: not «No such file or directory».
        const int error = errno;
        struct stat folder {};
        if (error == ENOENT && stat(Folder(FPath).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode)) Raise(EACCES, FName);
        Raise(error, FName);
    }
}

void TOutputFile::Commit()
{
    Open();
    if (FDirect) {
        const int fd = FFd;
        FFd = -1;
        if (FOwned && close(fd) != 0) Raise(FName);
        return;
    }
    if (fsync(FFd) != 0) {
        const int error = errno;
        Discard();
        Raise(error, FName);
    }
    // An unnamed file gets a name beside FILE first: linkat cannot replace.
    while (FTemporary.empty()) {
        const std::string name = TemporaryNameFor(FPath);
        SetTemporaryName(name);
        const std::string self = "/proc/self/fd/" + std::to_string(FFd);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            linkat(FFd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
            FTemporary = name;
        } else if (errno != EEXIST) {
            const int error = errno;
            Discard();
            Raise(error, FName);
        }
    }
    const int closed = close(FFd);
    FFd = -1;
    if (closed != 0 || rename(FTemporary.c_str(), FPath.c_str()) != 0) {
        const int error = errno;
        Discard();
        Raise(error, FName);
    }
    HaveTemporary = 0;
    FTemporary.clear();
}

void TOutputFile::Discard()
{
    if (FFd >= 0 && FOwned) close(FFd);
    FFd = -1;
    if (!FTemporary.empty()) unlink(FTemporary.c_str());
    HaveTemporary = 0;
    FTemporary.clear();
}

TOutputFile::~TOutputFile() { Discard(); }
