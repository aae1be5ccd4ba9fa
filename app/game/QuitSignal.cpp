/*
 * The handler only stores the signal's number in a flag; the frame loops read it and do the actual
 * quitting.
 */
#include "QuitSignal.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t s_signal = 0;

extern "C" void OnQuitSignal(int signal) {
    s_signal = signal;
}
}  // namespace

void QuitSignal::Install() {
    std::signal(SIGTERM, OnQuitSignal);
    std::signal(SIGINT, OnQuitSignal);
}

bool QuitSignal::Requested() {
    return s_signal != 0;
}

int QuitSignal::Signal() {
    return static_cast<int>(s_signal);
}
