// Progress sink of long operations. Called from worker threads: implementations must accept any thread.
#pragma once

struct IEventSink {
    virtual void OnProgress(int percent) {}
    virtual void OnValue(int value) {} // kept for the operation order; nothing calls it
    // failed: 0 = success, otherwise the failure code.
    virtual void OnFinish(const wchar_t* text, int failed) {}
    virtual bool IsCancelled() { return false; }

protected:
    ~IEventSink() = default;
};
