#include "core/StandaloneQuitSignals.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
 #include <atomic>
 #include <cerrno>
 #include <csignal>
 #include <fcntl.h>
 #include <unistd.h>
#endif

#if JUCE_LINUX || JUCE_BSD

namespace
{

// Written by the signal handler, read by the message thread.
int quitPipe[2] = { -1, -1 };

volatile std::sig_atomic_t quitAsked = 0;

// Its quit flag tells whether the loop still runs; null once the framework shuts down.
std::atomic<juce::MessageManager*> messageManager { nullptr };

void restoreDefault (int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset (&action.sa_mask);
    sigaction (signal, &action, nullptr);
}

void onQuitSignal (int signal)
{
    // Only async-signal-safe calls here.
    const auto savedErrno = errno;
    auto* manager = messageManager.load();

    // Once a quit is under way nobody may be left to read the pipe, and the teardown may
    // hang: the signal ends the process as it does by default (it is delivered as soon as
    // this handler returns).
    if (quitAsked != 0 || manager == nullptr || manager->hasStopMessageBeenSent())
    {
        restoreDefault (signal);
        std::raise (signal);
    }
    else
    {
        quitAsked = 1;
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (quitPipe[1], &byte, 1);
    }

    errno = savedErrno;
}

/** Deleted when the framework shuts down, before its message manager: signals are left to
    their default from then on. */
struct DefaultsAtShutdown final : public juce::DeletedAtShutdown
{
    ~DefaultsAtShutdown() override
    {
        restoreDefault (SIGINT);
        restoreDefault (SIGTERM);
        messageManager = nullptr;
    }
};

void onQuitRequested (int fd)
{
    char bytes[16];
    while (::read (fd, bytes, sizeof (bytes)) > 0) {}

    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

} // namespace

void StandaloneQuitSignals::install()
{
    JUCE_ASSERT_MESSAGE_THREAD

    static bool installed = false;

    if (installed)
        return;

    installed = true;

    if (::pipe2 (quitPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    juce::LinuxEventLoop::registerFdCallback (quitPipe[0], onQuitRequested);
    messageManager = juce::MessageManager::getInstance();
    new DefaultsAtShutdown();

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    // Replaces the framework's SIGINT handler, which would quit without the request.
    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);
}

#else

void StandaloneQuitSignals::install()
{
}

#endif
