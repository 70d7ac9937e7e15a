// The slave-mode player: the player program as a console child drawing into a child window of
// the pane, driven over its standard input, its answers read by a thread of its own. The answers
// reach the sink on the user-interface thread (posted as tasks), so a run that is let go never
// touches the pane again and Stop never has to kill a thread.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "classlib/UITask.h"
#include "common/Handle.h"
#include "interfaces/PlayEventSink.h"
#include "shell/views/preview/MPlayerAnswers.h"

class CConsoleProcess;

namespace nsPreview {
struct SPlayerRun;
}

// Writes the text's bytes to the player's standard input; the count written, 0 without a pipe or
// when the write fails.
int WritePlayerCommand(CConsoleProcess& process, const char* text);

class CMPlayer {
public:
    // On the user-interface thread, which then receives every report.
    CMPlayer();
    virtual ~CMPlayer();
    CMPlayer(const CMPlayer&) = delete;
    CMPlayer& operator=(const CMPlayer&) = delete;

    void SetSink(IPlayEventSink* sink) { m_sink = sink; }
    // What a user is told when the player cannot be started or dies before it plays.
    void SetErrorHandler(std::function<void(const std::wstring&)> handler) { m_onError = std::move(handler); }
    // The player program (relative to the current folder or full); tests point it elsewhere.
    void SetProgram(const std::wstring& program) { m_program = program; }

    // Plays the file in a video window over the rectangle of `parent`. False when the path is
    // empty, the video window cannot be made or the reader thread does not start.
    BOOL Play(const std::wstring& mediaPath, HWND parent, const RECT& rect);
    BOOL CreateVideoWindow(HWND parent, const RECT& rect);
    // Ends the player at once; waits at most 100 ms for the reader thread.
    void Stop();
    void MoveVideoWindow(const RECT& rect);
    bool IsPlaying() const;

    int GetPercent() const;
    double GetPosition() const { return m_position; }
    double GetLength() const { return m_length; }
    const std::wstring& GetCommandLine() const { return m_commandLine; }
    const std::wstring& GetMediaPath() const { return m_mediaPath; }
    HWND GetVideoWindow() const { return m_videoWindow; }
    // How many lines the current run wrote to the player (tests read what was sent).
    int GetCommandsSent() const;

    // The reader thread's reports, run on the user-interface thread for the current run only.
    void OnRunPosition(double seconds, int percent);
    void OnRunLength(double seconds);
    void OnRunVideoSize(const nsPreview::SVideoOutputSize& size);
    void OnRunStop();
    void OnPlayerError(const std::wstring& text);

private:
    friend struct nsPreview::SPlayerRun;
    static DWORD WINAPI ReaderThread(void* argument);
    static LRESULT CALLBACK VideoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A report of run `id`, on the user-interface thread; reports of an older run are dropped.
    void Deliver(unsigned id, const std::function<void(CMPlayer&)>& report);
    void ReleaseRun();

    std::wstring m_commandLine;
    nsWin::CHandle m_thread;
    DWORD m_threadId = 0;
    bool m_destroying = false;
    HWND m_videoWindow = nullptr;
    std::wstring m_mediaPath;
    IPlayEventSink* m_sink = nullptr;
    double m_position = 0.0;
    double m_length = 0.0;
    std::wstring m_program;
    std::function<void(const std::wstring&)> m_onError;
    std::shared_ptr<nsPreview::SPlayerRun> m_run;
    unsigned m_runId = 0;
    CUITaskQueue m_reports;
};
