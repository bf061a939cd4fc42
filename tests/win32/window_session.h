#pragma once

// A window of the program run by a test as a user would use it: its steps
// played one by one on a thread timer while the window handles its messages,
// each message box it opens answered and noted, each file chooser given a
// name.

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tamsel::test {

// A step returns true once it is done; until then it is played again on the
// next tick, so that a step can wait for the window.
using Step = std::function<bool(HWND window)>;

Step Do(std::function<void(HWND)> action);
inline Step WaitUntil(std::function<bool(HWND)> condition) { return condition; }

class WindowSession {
public:
    // Plays `steps` on the window `window` gives, while `run` shows it and
    // handles its messages until it is closed, the last step's doing; what
    // `run` returns. A window that outlives its steps, or a step that never
    // ends, fails the test and is closed.
    int Play(std::function<HWND()> window, std::function<int()> run, std::vector<Step> steps);

    std::deque<int> answers;             // IDYES, IDNO, IDOK
    std::vector<std::wstring> boxes;     // the texts of the message boxes, in order
    std::vector<std::wstring> captions;  // and their titles
    std::wstring chosenFile;             // what a file chooser is given
    int tickLimit = 2000;                // 30 s: a session never hangs the test program
    // How a window that outlived its steps is closed: a modal one is ended.
    std::function<void(HWND)> close = [](HWND window) { DestroyWindow(window); };
    // True for a window the window opens that the steps drive too (a window
    // of the program's over it, not a box): while it is shown, the steps get
    // it instead, and the boxes it opens are answered.
    std::function<bool(HWND)> drives = [](HWND) { return false; };

private:
    static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD);
    void Tick();

    static constexpr int kIdleTickLimit = 200;  // the last step closes the window
    static inline WindowSession* current_ = nullptr;
    std::function<HWND()> window_;
    std::vector<Step> steps_;
    bool outlived_ = false;
    std::size_t next_ = 0;
    int ticks_ = 0;
    int idleTicks_ = 0;
};

}  // namespace tamsel::test
