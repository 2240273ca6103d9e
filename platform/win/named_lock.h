#pragma once
// A lock shared by every program of the suite, in place of a named mutex: a lock
// file in each of the user's runtime folders, held with flock. Re-entrant for the thread
// that holds it, as a mutex is; other threads and other processes wait. The
// kernel frees it when a holder dies, so an abandoned lock counts as free.
#include <string>

class NamedLock {
public:
    explicit NamedLock(const std::string& name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // False when no lock file could be made; Lock and TryLock then fail and
    // Unlock does nothing.
    bool Valid() const { return valid_; }
    bool Lock();            // unbounded wait; false only when the lock cannot be had at all
    bool TryLock();         // false when another thread or process holds it
    void Unlock();

    // The lock file of a name: <name>.lock in UserRuntimeFolder() (which falls
    // back on a private folder when the shared one cannot be used); empty when
    // no folder can be used. The lock is taken there and in each other folder of
    // UserRuntimeFolders().
    static std::string PathFor(const std::string& name);

    struct Shared; // one per name and process

private:
    Shared* State();
    std::string name_; // the lock file's name in each runtime folder
    Shared* shared_ = nullptr;
    int pid_ = 0;
    bool valid_ = false;
};
