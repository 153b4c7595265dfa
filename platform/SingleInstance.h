#pragma once
// The previous-instance test: one running copy per per-user data folder, held
// by a lock file in that folder, so two users (or two test homes) can each run
// a copy. A copy that dies leaves a stale lock that the next start takes over.

#include <QString>
#include <memory>

class QLockFile;

class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another copy holds the folder. When the folder does not exist
    // there is nothing to guard (the program will refuse to start anyway), and
    // the answer is false.
    bool AnotherCopyRunning(const QString& folder);
    void Release();

private:
    std::unique_ptr<QLockFile> lock_;
};
