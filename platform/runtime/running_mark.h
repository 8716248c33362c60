#pragma once

#include <QString>

// Marks the process as a running copy of the program for as long as the object lives: a named
// mutex in the computer's global namespace, which the installer and the uninstaller look for
// before they replace or remove the program's files (Windows keeps a running program's files
// locked). Copies in every user's session share the one mutex and none of them owns or waits
// on it, so any number of copies run side by side; it goes when the last of them ends.
// Windows only.
class RunningMark {
public:
    // The program's own mark, the one its installer looks for.
    RunningMark();
    // `name`: the mutex's name in the global namespace, without the namespace's prefix.
    explicit RunningMark(const QString& name);
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

    // False when the system refused the mutex: then this copy adds nothing to the mark.
    bool held() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};
