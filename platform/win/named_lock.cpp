#include "platform/win/named_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/vcl/runtime_folder.h"

// One state per name and process: flock belongs to an open file, so two objects
// of one name in one process must share the descriptor, or they would shut each
// other out. A forked child gets a state of its own (the inherited descriptor
// shares the parent's lock, and the inherited mutex may look held).
struct NamedLock::Shared {
    std::recursive_mutex threads;
    int depth = 0;
    std::vector<int> fds; // one per runtime folder, locked in their order
};

namespace {

std::mutex registryMutex;

std::map<std::pair<std::string, pid_t>, std::unique_ptr<NamedLock::Shared>>& Registry()
{
    static std::map<std::pair<std::string, pid_t>, std::unique_ptr<NamedLock::Shared>> r;
    return r;
}

// getpid() is a system call; the port takes the lock for every byte it reads.
pid_t currentPid = getpid();
const int forkHandler = pthread_atfork(nullptr, nullptr, [] { currentPid = getpid(); });

} // namespace

namespace {

std::string FileNameOf(const std::string& name)
{
    std::string safe = name;
    for (char& c : safe)
        if (c == '/' || c == '\0')
            c = '_';
    return safe + ".lock";
}

// Takes or tries the lock in every folder, in order; all or none.
bool LockAll(const std::vector<int>& fds, int how)
{
    for (std::size_t i = 0; i < fds.size(); ++i) {
        int r;
        while ((r = flock(fds[i], how)) != 0 && errno == EINTR) {
        }
        if (r != 0) {
            while (i-- > 0)
                flock(fds[i], LOCK_UN);
            return false;
        }
    }
    return true;
}

} // namespace

std::string NamedLock::PathFor(const std::string& name)
{
    // The registry's folder checks apply: a folder another user made first must
    // not let them hold our port.
    const std::string folder = UserRuntimeFolder();
    return folder.empty() ? std::string() : folder + "/" + FileNameOf(name);
}

NamedLock::NamedLock(const std::string& name) : name_(FileNameOf(name))
{
    valid_ = State() != nullptr;
}

// The shared state outlives the object: another object of the name may hold it.
NamedLock::~NamedLock() = default;

NamedLock::Shared* NamedLock::State()
{
    (void)forkHandler;
    const pid_t pid = currentPid;
    if (shared_ && pid_ == pid)
        return shared_;
    std::lock_guard<std::mutex> g(registryMutex);
    // Programs that found different folders meet in the one they share.
    std::vector<std::string> folders = UserRuntimeFolders();
    if (folders.empty())
        return nullptr;
    auto& slot = Registry()[{folders.front() + "/" + name_, pid}];
    if (!slot) {
        auto made = std::make_unique<Shared>();
        for (const std::string& folder : folders) {
            const int fd = OpenRuntimeLockFile(folder, name_);
            if (fd < 0) {
                for (int f : made->fds)
                    close(f);
                return nullptr;
            }
            made->fds.push_back(fd);
        }
        slot = std::move(made);
    }
    shared_ = slot.get();
    pid_ = pid;
    return shared_;
}

bool NamedLock::Lock()
{
    Shared* s = valid_ ? State() : nullptr;
    if (!s)
        return false;
    s->threads.lock();
    if (s->depth == 0 && !LockAll(s->fds, LOCK_EX)) {
        s->threads.unlock();
        return false;
    }
    ++s->depth;
    return true;
}

bool NamedLock::TryLock()
{
    Shared* s = valid_ ? State() : nullptr;
    if (!s)
        return false; // never a lock it does not hold
    if (!s->threads.try_lock())
        return false;
    if (s->depth == 0 && !LockAll(s->fds, LOCK_EX | LOCK_NB)) {
        s->threads.unlock();
        return false;
    }
    ++s->depth;
    return true;
}

void NamedLock::Unlock()
{
    Shared* s = valid_ ? State() : nullptr;
    if (!s || s->depth == 0)
        return;
    if (--s->depth == 0)
        for (int fd : s->fds)
            flock(fd, LOCK_UN);
    s->threads.unlock();
}
