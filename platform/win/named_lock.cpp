#include "platform/win/named_lock.h"
#include "platform/win/window_registry.h"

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

// One state per name and process: flock belongs to an open file, so two objects
// of one name in one process must share the descriptor, or they would shut each
// other out. A forked child gets a state of its own (the inherited descriptor
// shares the parent's lock, and the inherited mutex may look held).
struct NamedLock::Shared {
    std::recursive_mutex threads;
    int depth = 0;
    int fd = -1;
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

std::string NamedLock::PathFor(const std::string& name)
{
    std::string safe = name;
    for (char& c : safe)
        if (c == '/' || c == '\0')
            c = '_';
    // The registry's folder checks apply: a folder another user made first must
    // not let them hold our port.
    const std::string folder = UserRuntimeFolder();
    return folder.empty() ? std::string() : folder + "/" + safe + ".lock";
}

NamedLock::NamedLock(const std::string& name) : path_(PathFor(name))
{
    if (path_.empty())
        return;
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
    auto& slot = Registry()[{path_, pid}];
    if (!slot) {
        int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return nullptr;
        slot = std::make_unique<Shared>();
        slot->fd = fd;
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
    if (s->depth == 0) {
        int r;
        while ((r = flock(s->fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (r != 0) {
            s->threads.unlock();
            return false;
        }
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
    if (s->depth == 0 && flock(s->fd, LOCK_EX | LOCK_NB) != 0) {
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
        flock(s->fd, LOCK_UN);
    s->threads.unlock();
}
