#pragma once
// The thread that runs the section player's steps: one step at once, then
// one every millisecond on absolute deadlines of the play clock, and one
// at the due time of each event that falls between two of them. The engine
// reads the time at each step, so a step that comes late catches up alone.
#include <thread>

class TPlayClock;
class TPlayEngine;

class TPlayThread {
public:
    TPlayThread() = default;
    ~TPlayThread() { Stop(); }
    TPlayThread(const TPlayThread&) = delete;
    TPlayThread& operator=(const TPlayThread&) = delete;

    // Starts the steps of the engine; it runs until the engine stops
    // playing or Stop is called. False when the system gave no thread.
    bool Start(TPlayEngine& engine, TPlayClock& clock);
    // Asks the thread to end and waits until it has: no step runs after
    // this returns. Never called from the thread itself.
    void Stop();
    // A thread was started and has not been stopped (it may have ended).
    bool Started() const { return thread_.joinable(); }

private:
    std::jthread thread_;
};

// Lets tests act out a system that refuses a new thread.
void SetPlayThreadRefused(bool refused);
