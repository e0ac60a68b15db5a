#include "core/StandaloneQuitSignals.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdlib>
#include <vector>

namespace
{

struct SignalCase
{
    const char* what;
    bool loopToldToStop;     // as the close button or an earlier quit request does
    std::vector<int> signals;
    int endingSignal;        // 0: the process goes on
};

/** In a process of its own: installs the handler, then receives the signals. */
void receive (const SignalCase& c)
{
    StandaloneQuitSignals::install();

    if (c.loopToldToStop)
        juce::MessageManager::getInstance()->stopDispatchLoop();

    for (auto signal : c.signals)
        std::raise (signal);

    std::_Exit (7);
}

// A first signal asks the program to quit, which saves its state; once a quit is under way
// (asked by a signal or by the program itself) nobody may be left to hear another, and if the
// final teardown hangs, a signal must still end the process, as it does by default.
TEST (StandaloneQuitSignalsDeathTest, AFirstSignalAsksToQuitAndAnyLaterOneEndsTheProcess)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    const SignalCase cases[] {
        { "one SIGTERM", false, { SIGTERM }, 0 },
        { "one SIGINT", false, { SIGINT }, 0 },
        { "a second SIGTERM", false, { SIGTERM, SIGTERM }, SIGTERM },
        { "SIGINT after SIGTERM", false, { SIGTERM, SIGINT }, SIGINT },
        { "SIGTERM once the loop was told to stop", true, { SIGTERM }, SIGTERM },
        { "SIGINT once the loop was told to stop", true, { SIGINT }, SIGINT },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (c.endingSignal == 0)
            EXPECT_EXIT (receive (c), ::testing::ExitedWithCode (7), "");
        else
            EXPECT_EXIT (receive (c), ::testing::KilledBySignal (c.endingSignal), "");
    }
}

} // namespace
