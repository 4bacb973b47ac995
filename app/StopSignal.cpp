/*
 * The handler stores just the signal number in a sig_atomic_t; Pending polls it, and Reraise
 * restores the default action before raising it again.
 */
#include "app/StopSignal.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t caught = 0;

extern "C" void OnStopSignal(int sig) { caught = sig; }
}  // namespace

void StopSignal::Install() {
    caught = 0;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

int StopSignal::Pending() { return caught; }

void StopSignal::Reraise() {
    const int sig = caught;
    if (!sig) return;
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
