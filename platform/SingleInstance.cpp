#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    Release();
}

bool SingleInstance::AnotherCopyRunning(const QString& folder)
{
    Release();
    if (folder.isEmpty() || !QDir(folder).exists())
        return false;   // nothing to guard, and nothing is created
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/verrano.lock"));
    // Never stale by age: a lock is taken over only when its process is gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return false;
    }
    // Only a lock held by a live process means another copy; a folder we may
    // not write to cannot be guarded.
    return lock->error() == QLockFile::LockFailedError;
}

void SingleInstance::Release()
{
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
}
