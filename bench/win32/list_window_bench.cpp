// The list window's figures under Wine, printed:
//     tamsel_list_window_bench TAMSELLISTE_EXE [rounds]
// - from starting TamselListe.exe to its window being shown, and from making
//   the window in this process to its first paint (medians);
// - from a 2,000-row list dropped on the window to its rows drawn (median);
// - for a run of 200 rows on 8 jobs with an in-process fake form filler,
//   the time "Générer les diplômes" takes to start it (the checks, the
//   folders), then how long the window's thread took to answer, pinged
//   every 2 ms from another thread, until its summary is shown: the first
//   answer waits for the window repainted with its controls disabled.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/win32/timing.h"
#include "platform/win32/wide_text.h"
#include "res/list_resource.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/test_support.h"
#include "tests/win32/window_driver.h"
#include "ui/win32/list_window.h"

namespace {

struct Found {
    DWORD process;
    HWND window = nullptr;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<Found*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != found->process || !IsWindowVisible(window)) return TRUE;
    found->window = window;
    return FALSE;
}

// From CreateProcess to a visible top-level window of the new process.
double StartToShown(const std::wstring& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + program + L"\"";
    const Clock::time_point start = Clock::now();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return -1;
    }
    Found found{process.dwProcessId};
    while (found.window == nullptr && Clock::now() - start < std::chrono::seconds(20)) {
        EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&found));
        if (found.window == nullptr) Sleep(1);
    }
    const double shown = found.window != nullptr ? Milliseconds(Clock::now() - start) : -1;
    if (found.window != nullptr) PostMessageW(found.window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return shown;
}

std::function<bool(HWND)>* ticking = nullptr;
CListWindow* ticked = nullptr;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (ticked->m_hWnd != nullptr && !(*ticking)(ticked->m_hWnd)) DestroyWindow(ticked->m_hWnd);
}

// Runs the window and calls `onTick` on a thread timer until it returns false.
void WithWindow(CListWindow& window, std::function<bool(HWND)> onTick) {
    ticking = &onTick;
    ticked = &window;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
    window.Run("");
    KillTimer(nullptr, timer);
}

// From making the window to its first timer tick, which comes after its
// first paint; the timer's 10 ms grain included.
std::vector<double> ShowTimes(const tamsel::ListSessionServices& services, int rounds) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        CListWindow window(services);
        const Clock::time_point start = Clock::now();
        WithWindow(window, [&](HWND) {
            times.push_back(Milliseconds(Clock::now() - start));
            return false;
        });
    }
    return times;
}

std::vector<double> OpenTimes(const tamsel::ListSessionServices& services, int rounds) {
    std::string list = "Nom;Prénom\r\n";
    for (int i = 0; i < 2000; ++i) list += "Famille" + std::to_string(i) + ";Prénom" + std::to_string(i) + "\r\n";
    tamsel::test::WriteFile("classe.csv", list);
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        CListWindow window(services);
        WithWindow(window, [&](HWND shown) {
            const Clock::time_point start = Clock::now();
            SendMessageW(shown, WM_DROPFILES, reinterpret_cast<WPARAM>(tamsel::test::DroppedFile(L"classe.csv")), 0);
            UpdateWindow(GetDlgItem(shown, IDC_LIST_ROWS));
            times.push_back(Milliseconds(Clock::now() - start));
            return false;
        });
    }
    return times;
}

// The longest answer of the window's thread while 200 rows are made.
double LongestPause(tamsel::ListSessionServices services, double& startSeconds, double& firstAnswer,
                    double& runSeconds) {
    tamsel::test::FakeFormFiller tool;
    services.runTool = tool.Runner();
    services.jobs = 8;
    std::string list;
    for (int i = 0; i < 200; ++i) list += "Famille" + std::to_string(i) + ";Prénom" + std::to_string(i) + "\r\n";
    tamsel::test::WriteFile("deux cents.csv", list);
    std::atomic<bool> pinging{false};
    std::atomic<HWND> target{nullptr};
    double longest = 0;
    std::thread pinger([&] {
        while (target.load() == nullptr) Sleep(1);
        bool first = true;
        while (pinging.load()) {
            const Clock::time_point start = Clock::now();
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(target.load(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
            (first ? firstAnswer : longest) =
                std::max(first ? firstAnswer : longest, Milliseconds(Clock::now() - start));
            first = false;
            Sleep(2);
        }
    });
    CListWindow window(services);
    Clock::time_point started;
    int phase = 0;
    pinging = true;
    WithWindow(window, [&](HWND shown) {
        if (phase == 0) {
            SendMessageW(shown, WM_DROPFILES, reinterpret_cast<WPARAM>(tamsel::test::DroppedFile(L"deux cents.csv")),
                         0);
            started = Clock::now();
            SendMessageW(shown, WM_COMMAND, IDC_GENERATE, 0);
            startSeconds = std::chrono::duration<double>(Clock::now() - started).count();
            target = shown;
            phase = 1;
            return true;
        }
        wchar_t summary[8] = L"";
        GetDlgItemTextW(shown, IDC_SUMMARY, summary, 8);
        if (summary[0] == L'\0') return true;
        runSeconds = std::chrono::duration<double>(Clock::now() - started).count();
        return false;
    });
    pinging = false;
    pinger.join();
    return longest;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tamsel_list_window_bench TAMSELLISTE_EXE [rounds]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const std::wstring program = tamsel::platform::Widen(argv[1]);

    std::vector<double> starts;
    for (int round = 0; round < rounds; ++round) starts.push_back(StartToShown(program));
    std::printf("TamselListe.exe started to window shown: median %.0f ms (%d rounds)\n", Median(starts), rounds);

    const tamsel::test::ScratchDirectory scratch;
    tamsel::test::WriteFile("diplome.pdf", "%PDF-1.4 a form");
    tamsel::ListSessionServices services;
    services.findProgram = [](const std::string& name) { return std::optional<std::string>(name); };
    services.openDocument = [](const std::string&) {};
    std::printf("window made and painted, in the process: median %.1f ms (%d rounds)\n",
                Median(ShowTimes(services, rounds)), rounds);
    std::printf("2,000-row list dropped to rows drawn: median %.1f ms (%d rounds)\n",
                Median(OpenTimes(services, rounds)), rounds);
    double startSeconds = 0;
    double firstAnswer = 0;
    double runSeconds = 0;
    const double pause = LongestPause(services, startSeconds, firstAnswer, runSeconds);
    std::printf(
        "200 rows on 8 jobs, fake form filler: started in %.1f ms, first answer (the window repainted) %.1f "
        "ms, then longest answer %.1f ms, run %.2f s\n",
        startSeconds * 1000, firstAnswer, pause, runSeconds);
    return 0;
}
