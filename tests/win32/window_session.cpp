/*
 * Drives a window from a thread timer while the window's own message loop runs, modal or not. Play
 * sets the timer and calls `run`; each tick then does one thing: fills in a file chooser, answers
 * a message box, brings the window to the front or plays the current step. Boxes come before
 * steps, so a step never runs while a box waits for its answer. Two counters end a session that
 * hangs, and Play reports that once `run` has returned.
 */
#include "tests/win32/window_session.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include "tests/win32/window_driver.h"

namespace tamsel::test {
namespace {

// The file name's edit of a file chooser (in its combo box cmb13), or null.
HWND FileNameOfAChooser(HWND box) {
    const HWND combo = GetDlgItem(box, 0x47C);
    return combo == nullptr ? nullptr : reinterpret_cast<HWND>(SendMessageW(combo, CBEM_GETEDITCONTROL, 0, 0));
}

}  // namespace

Step Do(std::function<void(HWND)> action) {
    return [action](HWND window) {
        action(window);
        return true;
    };
}

int WindowSession::Play(std::function<HWND()> window, std::function<int()> run, std::vector<Step> steps) {
    window_ = std::move(window);
    steps_ = std::move(steps);
    // A timer procedure gets no pointer of the caller's, so OnTick finds the session here; only
    // one can play at a time.
    current_ = this;
    const UINT_PTR timer = SetTimer(nullptr, 0, 15, OnTick);
    const int result = run();
    KillTimer(nullptr, timer);
    current_ = nullptr;
    EXPECT_FALSE(outlived_) << "the window outlived its steps, or step " << next_ << " never ended";
    EXPECT_EQ(next_, steps_.size()) << "the window closed before its steps were played";
    return result;
}

void CALLBACK WindowSession::OnTick(HWND, UINT, UINT_PTR, DWORD) { current_->Tick(); }

void WindowSession::Tick() {
    const HWND window = window_();
    if (window == nullptr) return;
    if (++ticks_ > tickLimit) {
        outlived_ = true;
        close(window);
        return;
    }
    HWND driven = window;
    for (HWND over = OwnedVisibleWindow(driven); over != nullptr && drives(over); over = OwnedVisibleWindow(driven)) {
        driven = over;
    }
    if (const HWND box = OwnedVisibleWindow(driven)) {
        if (const HWND fileName = FileNameOfAChooser(box)) {
            SetWindowTextW(fileName, chosenFile.c_str());
            // Posted, not sent, so that the tick is over before the chooser acts on it.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return;
        }
        boxes.push_back(Text(GetDlgItem(box, 0xFFFF)));
        captions.push_back(Text(box));
        const int answer = answers.empty() ? IDOK : answers.front();
        if (!answers.empty()) answers.pop_front();
        PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(answer), 0);
        return;
    }
    if (GetActiveWindow() != driven || GetFocus() == nullptr) {
        SetForegroundWindow(driven);
        return;
    }
    if (next_ < steps_.size()) {
        if (steps_[next_](driven)) ++next_;
    } else if (++idleTicks_ > kIdleTickLimit) {
        outlived_ = true;
        close(window);
    }
}

}  // namespace tamsel::test
