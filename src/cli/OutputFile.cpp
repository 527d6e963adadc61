#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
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

void RemoveTemporaryOnSignals()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
        struct sigaction old {};
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndDie;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

void SetTemporaryName(const std::string& name)
{
    HaveTemporary = 0;
    if (name.size() >= sizeof TemporaryName) return;
    std::memcpy(TemporaryName, name.c_str(), name.size() + 1);
    HaveTemporary = 1;
}

[[noreturn]] void Raise(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

std::string Folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "<folder>/.<name>." and six random letters.
std::string TemporaryNameFor(const std::string& path)
{
    static std::mt19937 random{std::random_device{}()};
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? "./." + path : path.substr(0, slash + 1) + "." + path.substr(slash + 1);
    name += '.';
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
    return name;
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

TOutputFile::TOutputFile(const std::string& path) : FName(path), FPath(path)
{
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) Raise(path);
    if (exists && !S_ISREG(status.st_mode)) {
        FDirect = true;
        FFd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (FFd < 0) Raise(path);
        return;
    }
    if (exists) {
        // A link to a file replaces the file, not the link.
        if (char* target = realpath(path.c_str(), nullptr)) {
            FPath = target;
            std::free(target);
        }
    }
    RemoveTemporaryOnSignals();
    OpenTemporary();
    // Owner and group are kept where we may (as root); the mode always.
    if ((exists && fchown(FFd, status.st_uid, status.st_gid) != 0 && errno != EPERM) ||
        fchmod(FFd, exists ? status.st_mode & 07777 : NewFileMode()) != 0) {
        const int error = errno;
        Discard();
        errno = error;
        Raise(path);
    }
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
        if (errno != EEXIST) Raise(FName);
    }
}

void TOutputFile::Commit()
{
    if (FDirect) {
        const int fd = FFd;
        FFd = -1;
        if (close(fd) != 0) Raise(FName);
        return;
    }
    if (fsync(FFd) != 0) {
        const int error = errno;
        Discard();
        errno = error;
        Raise(FName);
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
            errno = error;
            Raise(FName);
        }
    }
    const int closed = close(FFd);
    FFd = -1;
    if (closed != 0 || rename(FTemporary.c_str(), FPath.c_str()) != 0) {
        const int error = errno;
        Discard();
        errno = error;
        Raise(FName);
    }
    HaveTemporary = 0;
    FTemporary.clear();
}

void TOutputFile::Discard()
{
    if (FFd >= 0) close(FFd);
    FFd = -1;
    if (!FTemporary.empty()) unlink(FTemporary.c_str());
    HaveTemporary = 0;
    FTemporary.clear();
}

TOutputFile::~TOutputFile() { Discard(); }
