#pragma once

// SIGINT and SIGTERM ask the run to stop between frames rather than killing it mid-write: the
// runner finishes its trace, then ends the process by the same signal so the caller sees it.
class StopSignal {
public:
    static void Install();
    // The signal caught so far, or 0.
    static int Pending();
    // Puts the default action back and raises the caught signal; returns only if none was caught.
    static void Reraise();
};
