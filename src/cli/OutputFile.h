// Where standard output goes with -o FILE. A regular FILE, or one that does
// not exist yet, is written to a temporary file in its folder (an unnamed one
// where the filesystem has O_TMPFILE) that replaces FILE only on Commit, with
// FILE's mode: a failed or interrupted run leaves FILE as it was and no
// partial file. Anything else (a device, a FIFO) is written directly.
#pragma once

#include <string>

class TOutputFile {
public:
    // Raises std::system_error whose text starts with the path.
    explicit TOutputFile(const std::string& path);
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    // Without Commit the temporary file goes and FILE stays.
    ~TOutputFile();

    int Fd() const { return FFd; }

    // Syncs the temporary file and renames it over FILE. Raises
    // std::system_error; FILE is then as it was.
    void Commit();

private:
    void OpenTemporary();
    void Discard();

    std::string FName;  // as given, for messages
    std::string FPath;  // the file replaced, symbolic links followed
    std::string FTemporary;  // the temporary file's name, once it has one
    int FFd = -1;
    bool FDirect = false;
};
