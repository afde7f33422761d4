#include "board/verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace board {
namespace {

int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The recording in an anonymous file in memory, read from its start: it
// has no name on any disk, so a board killed mid-replay leaves nothing.
int MemoryFileOf(const std::string& bytes) {
    const int fd = memfd_create("zorva-recording", MFD_CLOEXEC);
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void SetLimit(int resource, rlim_t value) {
    const rlimit l{value, value};
    setrlimit(resource, &l);
}

struct ChildSetup {
    int recordingFd;
    int out;
    int err;
    rlim_t cpuSeconds;
    rlim_t memoryBytes;
    const char* const* argv;
    const char* const* envp;
};

// In the child, before its program replaces the board's: the recording as
// standard input, the pipes as its output, and its bounds.
[[noreturn]] void StartChild(const ChildSetup& s) {
    if (dup2(s.recordingFd, 0) != 0 || dup2(s.out, 1) != 1 || dup2(s.err, 2) != 2) _exit(126);
    SetLimit(RLIMIT_CPU, s.cpuSeconds);
    SetLimit(RLIMIT_AS, s.memoryBytes);
    SetLimit(RLIMIT_FSIZE, 0);  // a replay writes no file
    SetLimit(RLIMIT_CORE, 0);
    SetLimit(RLIMIT_NPROC, 0);
    if (chdir("/") != 0) _exit(126);  // the replay's files live in its memory
    // The board blocks SIGINT and SIGTERM for its own stopping; the replay
    // takes signals as any program. The board installs no handlers, so no
    // code of the board's can run in the child meanwhile.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(s.argv[0], const_cast<char* const*>(s.argv), const_cast<char* const*>(s.envp));
    _exit(127);
}

std::string WithoutProgramName(std::string line) {
    const std::string prefix = "zorva-headless: ";
    if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
    return line;
}

// The first line of the child's complaint, without the program's name.
std::string FirstLine(const std::string& text) {
    return WithoutProgramName(text.substr(0, text.find('\n')));
}

// The last line: what the child said as it stopped, after any warning.
std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const size_t start = text.rfind('\n', end);
    return WithoutProgramName(text.substr(start == std::string::npos ? 0 : start + 1,
                                          end - (start == std::string::npos ? 0 : start + 1) + 1));
}

}  // namespace

Verifier::Verifier(std::string headless, int workers, VerifyLimits limits)
    : headless_(std::move(headless)),
      limits_(limits),
      budget_(limits.addressSeconds, limits.addressRefill),
      idle_(workers > 0 ? workers : 1) {}

uint64_t Verifier::ReplaysStarted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
}

Verifier::Hold::~Hold() {
    if (verifier_) verifier_->Release(key_, proving_);
}

void Verifier::Release(const std::string& key, const std::shared_ptr<Proving>& proving) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        proving->done = true;
        proving_.erase(key);
    }
    proven_.notify_all();
}

Verdict Verifier::Verify(const std::string& recording, const std::string& key,
                         const std::string& address, Hold* hold) {
    std::shared_ptr<Proving> proving;
    ReplayAllowance allowance;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto running = proving_.find(key);
        if (running != proving_.end()) {
            // The same bytes are being proven: their verdict is this one's,
            // and the address spends nothing.
            const std::shared_ptr<Proving> first = running->second;
            proven_.wait(lock, [&] { return first->done; });
            return first->verdict;
        }
        allowance = budget_.Start(address, limits_.cpuSeconds);
        if (!allowance.allowed) {
            Verdict v;
            v.kind = Verdict::Kind::OverBudget;
            char wait[32];
            std::snprintf(wait, sizeof wait, "%.0f", allowance.secondsUntil + 0.5);
            v.reason = "this address has spent its replay time (" +
                       std::to_string(static_cast<int>(limits_.addressSeconds)) +
                       " s of processor time every " +
                       std::to_string(limits_.addressRefill.count()) + " s); try again in " + wait +
                       " s";
            return v;
        }
        proving = std::make_shared<Proving>();
        proving_[key] = proving;
        hold->verifier_ = this;
        hold->key_ = key;
        hold->proving_ = proving;
    }
    Verdict v = Replay(recording, allowance.cpuSeconds);
    budget_.Spend(address, allowance.cpuSeconds, v.cpuSeconds);
    std::lock_guard<std::mutex> lock(mutex_);
    proving->verdict = v;
    return v;
}

Verdict Verifier::Replay(const std::string& recording, int cpuSeconds) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        workerFreed_.wait(lock, [this] { return idle_ > 0; });
        --idle_;
        ++started_;
    }
    Verdict v;
    const int fd = MemoryFileOf(recording);
    if (fd >= 0) {
        v = ProveInChild(fd, cpuSeconds);
        close(fd);
    } else {
        v.reason = "the board cannot hold the recording for its replay";
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++idle_;
    }
    workerFreed_.notify_one();
    return v;
}

Verdict Verifier::ProveInChild(int recordingFd, int cpuSeconds) {
    // The child reads the recording as its standard input, opened afresh by
    // name so that it is read as the regular file it is.
    const std::string path = "/dev/stdin";
    Verdict v;
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        v.reason = "the board cannot start a replay";
        return v;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        v.reason = "the board cannot start a replay";
        return v;
    }
    // Everything the child needs is made before it starts; it shares the
    // board's memory until execve (vfork: no page tables copied, no pages
    // copied on the board's next writes), so it only makes system calls.
    const std::string frames = std::to_string(limits_.frames);
    const char* const argv[] = {headless_.c_str(), "--prove",      path.c_str(),
                                "--max-frames",    frames.c_str(), nullptr};
    const char* const envp[] = {"PATH=/usr/bin:/bin", nullptr};
    const ChildSetup setup{recordingFd,
                           out[1],
                           err[1],
                           static_cast<rlim_t>(cpuSeconds),
                           static_cast<rlim_t>(limits_.memoryBytes),
                           argv,
                           envp};
    const pid_t child = vfork();
    if (child == 0) StartChild(setup);
    close(out[1]);
    close(err[1]);
    if (child < 0) {
        close(out[0]);
        close(err[0]);
        v.reason = "the board cannot start a replay";
        return v;
    }
    std::string errors;
    const int64_t deadline = NowMs() + static_cast<int64_t>(limits_.wallSeconds) * 1000;
    bool late = false;
    bool tooMuch = false;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int openPipes = 2;
    while (openPipes > 0) {
        const int64_t left = deadline - NowMs();
        if (left <= 0) {
            late = true;
            break;
        }
        if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
        for (pollfd& p : fds) {
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[8192];
            const ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(p.fd);
                p.fd = -1;
                --openPipes;
                continue;
            }
            std::string& into = p.fd == out[0] ? v.output : errors;
            into.append(buffer, static_cast<size_t>(n));
            if (v.output.size() + errors.size() > limits_.outputBytes) tooMuch = true;
        }
        if (tooMuch) break;
    }
    if (late || tooMuch) kill(child, SIGKILL);
    for (pollfd& p : fds)
        if (p.fd >= 0) close(p.fd);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    v.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (late) {
        v.kind = Verdict::Kind::TooSlow;
        v.reason = "the replay took longer than " + std::to_string(limits_.wallSeconds) + " s";
    } else if (tooMuch) {
        v.kind = Verdict::Kind::Crashed;
        v.reason = "the replay said more than " + std::to_string(limits_.outputBytes) + " bytes";
    } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
        v.kind = Verdict::Kind::TooSlow;
        v.reason =
            "the replay needed more than " + std::to_string(cpuSeconds) + " s of processor time" +
            (cpuSeconds < limits_.cpuSeconds ? ", the replay time this address had left" : "");
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        v.kind = Verdict::Kind::Proved;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 1) {
        v.kind = Verdict::Kind::Different;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        // The replay stopped, or never began, because the recording asks
        // more replay than its play time allows (replay/replay_cost.h).
        v.kind = Verdict::Kind::TooCostly;
        v.reason = LastLine(errors);
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
        v.kind = Verdict::Kind::Refused;
        v.reason = FirstLine(errors);
        // The board names the recording itself; the child's name for it
        // means nothing to the sender.
        const size_t at = v.reason.find(path + ": ");
        if (at != std::string::npos) v.reason.erase(at, path.size() + 2);
    } else {
        v.kind = Verdict::Kind::Crashed;
        v.reason = WIFSIGNALED(status)
                       ? "the replay crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                       : "the replay ended with status " + std::to_string(WEXITSTATUS(status));
    }
    return v;
}

}  // namespace board
