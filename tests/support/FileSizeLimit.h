#pragma once
// A disk that takes no more than so many bytes for any file, as a full disk would: the process's file
// size limit (RLIMIT_FSIZE) with the signal it raises ignored, so that a write past the limit fails
// with EFBIG. For this process while the object lives, or for a child process from its start.
// Header only.
#include <QProcess>

#include <csignal>
#include <sys/resource.h>

namespace testing_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The same limit for a process the test starts (set in the child before it runs the program; an
    // ignored signal stays ignored across exec).
    static void ForChild(QProcess& process, rlim_t bytes)
    {
        process.setChildProcessModifier([bytes] {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = bytes;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_IGN);
        });
    }

private:
    rlimit m_previous{};
    void (*m_signal)(int) = SIG_DFL;
};

} // namespace testing_support
