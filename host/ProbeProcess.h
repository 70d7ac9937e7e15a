// The MediaInfo bridge's probe process: started beside the bridge's module, asked one line at a
// time, each answer awaited for a bounded time; a probe that does not answer in time is killed.
#pragma once

#include <sys/types.h>

#include <string>

namespace bridge {

class ProbeProcess {
public:
    ProbeProcess();
    ~ProbeProcess();
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;

    // True when the probe program sits beside the bridge and can be run.
    bool Available() const { return !m_program.empty(); }
    // Ends a running probe and starts a new one; false when it cannot be started.
    bool Restart();
    // Sends one request and reads its answer within `limitMs`; false (and the probe killed) when
    // the probe is not running, dies, or does not answer in time.
    bool Ask(const std::string& request, int limitMs, std::string& answer);
    // Kills the probe, if one runs, and reaps it.
    void Stop();

private:
    std::string m_program;
    pid_t m_pid = -1;
    int m_toProbe = -1;
    int m_fromProbe = -1;
    std::string m_pending; // bytes read past the last answer's end
};

} // namespace bridge
