#pragma once
// A file-size limit of 0 bytes for the whole process while it lives: every write of a file
// fails, for root too, where a folder's permissions would not stop it. SIGXFSZ is ignored
// meanwhile, so a write fails with EFBIG instead of ending the process.

#include <csignal>
#include <sys/resource.h>

namespace termivo_test
{

class NoFileBytes
{
public:
    NoFileBytes()
    {
        if (getrlimit(RLIMIT_FSIZE, &before_) != 0)
            return;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = before_;
        none.rlim_cur = 0;
        active_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~NoFileBytes()
    {
        if (active_)
            setrlimit(RLIMIT_FSIZE, &before_);
        if (oldHandler_ != SIG_ERR)
            std::signal(SIGXFSZ, oldHandler_);
    }
    NoFileBytes(const NoFileBytes&) = delete;
    NoFileBytes& operator=(const NoFileBytes&) = delete;

    /// Whether the limit holds.
    bool active() const { return active_; }

private:
    rlimit before_{};
    void (*oldHandler_)(int) = SIG_ERR;
    bool active_ = false;
};

} // namespace termivo_test
