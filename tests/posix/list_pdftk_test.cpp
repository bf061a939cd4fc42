// tamsel-liste itself on Linux: a class list filled with the real pdftk and
// read back, names as long as a file name holds, a list typed at a terminal,
// and an interruption in the middle of a list.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/posix/pdftk_support.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

extern char** environ;

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::Capture;
using test::FieldValues;
using test::ReadFile;
using test::ShellQuoted;

// Runs tamsel-liste with `arguments` (each quoted for the shell); its status,
// with what it wrote on both streams in `output`.
int RunListProgram(const std::vector<std::string>& arguments, std::string& output, const std::string& input = "") {
    std::string command = TAMSEL_LIST_PROGRAM;
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    command += (input.empty() ? " </dev/null" : " <" + ShellQuoted(input)) + " >run.log 2>&1";
    const int status = std::system(command.c_str());
    output = ReadFile("run.log");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Person {
    std::string familyName;
    std::string firstName;
    std::string file;
};

const std::vector<Person> kClass = {
    {"Dupont-Châtelain", "Hélène", "Dupont-Châtelain Hélène.pdf"},
    {"N’Diaye", "Aïssatou", "N’Diaye Aïssatou.pdf"},
    {"O'Brien", "Seán", "O'Brien Seán.pdf"},
    {"Wałęsa", "Łukasz", "Wałęsa Łukasz.pdf"},
    {"Œuvray", "Cœur", "Œuvray Cœur.pdf"},
    {"Müller", "Jürgen", "Müller Jürgen.pdf"},
    {"Da Silva", "João", "Da Silva João.pdf"},
    {"Dupont \"le grand\"", "Jean", "Dupont _le grand_ Jean.pdf"},
    {"Šimić", "", "Šimić.pdf"},
    {"Dupont-Châtelain", "Hélène", "Dupont-Châtelain Hélène (2).pdf"},
};

// The class as a spreadsheet saves it: UTF-8 with its mark, first names first.
std::string ClassList() {
    std::string list = "\xEF\xBB\xBFPrénom;Nom;Classe\r\n";
    for (const Person& person : kClass) {
        std::string family = person.familyName;
        for (std::size_t at = 0; (at = family.find('"', at)) != std::string::npos; at += 2) family.insert(at, "\"");
        list += person.firstName + ";\"" + family + "\";CM2\r\n";
    }
    return list;
}

std::string FullName(const Person& person) {
    return person.firstName.empty() ? person.familyName : person.familyName + " " + person.firstName;
}

class ListWithPdftk : public testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
        test::WriteFile("classe.csv", ClassList());
    }

    test::ScratchDirectory scratch;
    test::PathOverride path{std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin"};
};

TEST_F(ListWithPdftk, EditableCertificatesHoldTheNamesAndTheDate) {
    std::string output;
    ASSERT_EQ(RunListProgram({"--editable", "-d", "le 20 décembre 2026", "-o", "Classe de CM2", "classe.csv"}, output),
              0)
        << output;
    EXPECT_EQ(output, "10 diplômes faits sur 10, dans le dossier « Classe de CM2 ».\n");
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator("Classe de CM2")) files += entry.is_regular_file();
    EXPECT_EQ(files, kClass.size()) << "a form-data or temporary file was left";
    for (const Person& person : kClass) {
        const auto fields = FieldValues("Classe de CM2/" + person.file);
        ASSERT_EQ(fields.size(), 2u) << person.file;
        EXPECT_EQ(fields.at("TextBox"), FullName(person)) << person.file;
        EXPECT_EQ(fields.at("TextBox1"), "le 20 décembre 2026") << person.file;
    }
}

TEST_F(ListWithPdftk, FlattenedCertificatesPrintTheNamesAndTheMergedFileHoldsThemInOrder) {
    std::string output;
    // The list from standard input, into the default folder; the merged file's folder is made too.
    ASSERT_EQ(RunListProgram({"-m", "à imprimer/toute la classe.pdf", "-"}, output, "classe.csv"), 0) << output;
    for (const Person& person : kClass) {
        const std::string file = "Diplômes/" + person.file;
        EXPECT_TRUE(FieldValues(file).empty()) << file << " still has fields";
        EXPECT_NE(Capture("pdftotext " + ShellQuoted(file) + " -").find(FullName(person)), std::string::npos) << file;
    }
    const std::string merged = "à imprimer/toute la classe.pdf";
    EXPECT_NE(Capture("pdfinfo " + ShellQuoted(merged)).find("Pages:           10\n"), std::string::npos);
    EXPECT_TRUE(FieldValues(merged).empty());
    for (std::size_t page = 1; page <= kClass.size(); ++page) {
        const std::string text = Capture("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                         ShellQuoted(merged) + " -");
        EXPECT_NE(text.find(FullName(kClass[page - 1])), std::string::npos) << "page " << page << ": " << text;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("à imprimer"), fs::directory_iterator()), 1);
}

std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// A name longer than a file name holds (255 bytes) is cut between two
// characters, with room for its copy's number: the certificates are made
// and merged whatever the script.
TEST_F(ListWithPdftk, NamesLongerThanAFileNameHoldsAreCutBetweenCharacters) {
    const std::string chinese = Repeated("王", 120);
    const std::string emoji = Repeated("😀", 100);
    const std::string greek = Repeated("Αλεξανδρόπουλος-", 12);
    test::WriteFile("longs.csv",
                    "Nom;Prénom\n" + chinese + ";\n" + emoji + ";\n" + greek + ";Παναγιώτης\n" + chinese + ";\n");
    std::string output;
    ASSERT_EQ(RunListProgram({"-o", "longs", "-m", "longs.pdf", "longs.csv"}, output), 0) << output;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("longs")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 4u) << output;
    for (const std::string& name : names) {
        EXPECT_LE(name.size(), 255u) << name;
        EXPECT_GE(name.size(), 255u - std::string_view(" (4294967295).pdf").size() - 3u) << "cut too soon: " << name;
    }
    const std::string cutChinese = Repeated("王", 79);  // 237 bytes: one more would leave no room for the ending
    EXPECT_NE(std::find(names.begin(), names.end(), cutChinese + ".pdf"), names.end()) << names[0];
    EXPECT_NE(std::find(names.begin(), names.end(), cutChinese + " (2).pdf"), names.end()) << names[1];
    EXPECT_NE(Capture("pdfinfo longs.pdf").find("Pages:           4\n"), std::string::npos);
}

// How long a program at a terminal is given to answer.
constexpr std::chrono::seconds kPatience{20};

// Reads what `terminal` shows until `text` appears or kPatience has passed.
std::string ReadUntil(int terminal, const std::string& text) {
    std::string shown;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (shown.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t count = read(terminal, buffer, sizeof buffer);
        if (count <= 0) break;  // the program ended and closed the terminal
        shown.append(buffer, static_cast<std::size_t>(count));
    }
    return shown;
}

// `tamsel-liste -` at a terminal says that it waits for the list and how to
// end it; Ctrl+D ends the list, Ctrl+C ends the program at once, before a
// line is read and made.
TEST_F(ListWithPdftk, AListTypedAtATerminalEndsWithCtrlDAndCtrlCStopsIt) {
    for (const char key : {'\x04', '\x03'}) {
        const std::string folder = key == '\x04' ? "tapés" : "interrompus";
        int terminal = -1;
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl(TAMSEL_LIST_PROGRAM, TAMSEL_LIST_PROGRAM, "-o", folder.c_str(), "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string shown = ReadUntil(terminal, " pour la terminer ; Ctrl+C abandonne.");
        EXPECT_NE(shown.find("la liste est attendue sur l’entrée standard : tapez ou collez ses lignes (le nom, puis "
                             "le prénom), puis Ctrl+D pour la terminer ; Ctrl+C abandonne."),
                  std::string::npos)
            << shown;
        const std::string typed = std::string("Dupont;Jean\n") + key;
        ASSERT_EQ(write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        const auto typedAt = std::chrono::steady_clock::now();
        shown += ReadUntil(terminal, key == '\x04' ? "diplôme fait sur 1" : "aucun diplôme n’a été fait");
        int status = 0;
        bool ended = false;
        while (!(ended = waitpid(child, &status, WNOHANG) == child) &&
               std::chrono::steady_clock::now() - typedAt < kPatience) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - typedAt).count();
        close(terminal);
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "still running " << seconds << " s after the list was typed: " << shown;
        }
        ASSERT_TRUE(WIFEXITED(status)) << shown;
        if (key == '\x04') {
            EXPECT_EQ(WEXITSTATUS(status), 0) << shown;
            EXPECT_EQ(FieldValues(folder + "/Dupont Jean.pdf").size(), 0u) << "flattened";
            EXPECT_TRUE(fs::exists(folder + "/Dupont Jean.pdf")) << shown;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 2) << shown;
            EXPECT_NE(
                shown.find("tamsel-liste : interrompu pendant la lecture de la liste : aucun diplôme n’a été fait."),
                std::string::npos)
                << shown;
            EXPECT_LT(seconds, 5.0) << "Ctrl+C waited for the end of the list";
            EXPECT_FALSE(fs::exists(folder));
        }
    }
}

// Ctrl+C while a slow form filler works: the running fills are ended, nothing
// half-made stays, the complete certificates do, and the status says so.
TEST(ListInterrupted, KeepsTheCompleteCertificatesAndNothingElse) {
    test::ScratchDirectory scratch;
    fs::create_directory("tool");
    // Writes the certificate bit by bit, slowly.
    test::WriteScript("tool/pdftk.exe", "printf '%%PDF-1.4\\n' > \"$5\"; sleep 0.3; echo '%EOF' >> \"$5\"");
    test::PathOverride path((scratch.path() / "tool").string() + ":/usr/bin:/bin");
    test::WriteFile("diplome.pdf", "%PDF-1.4 form");
    std::string list;
    for (int i = 0; i < 40; ++i) list += "Nom" + std::to_string(i) + ";Prénom\n";
    test::WriteFile("classe.csv", list);

    std::vector<std::string> words = {TAMSEL_LIST_PROGRAM, "-j", "3", "-m", "tous.pdf", "classe.csv"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "run.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    const auto made = [] {
        std::size_t count = 0;
        if (fs::exists("Diplômes")) {
            for (const auto& entry : fs::directory_iterator("Diplômes"))
                count += !entry.path().filename().string().starts_with(".");
        }
        return count;
    };
    for (int i = 0; i < 200 && made() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // fills under way
    const auto interrupted = std::chrono::steady_clock::now();
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - interrupted).count();

    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of by itself";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_LT(seconds, 5.0) << "the running fills were waited for";
    const std::string output = ReadFile("run.log");
    EXPECT_NE(output.find("Interrompu : "), std::string::npos) << output;
    std::size_t certificates = 0;
    for (const auto& entry : fs::directory_iterator("Diplômes")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.starts_with("Nom") && name.ends_with(" Prénom.pdf")) << name << " was left";
        EXPECT_EQ(ReadFile(entry.path()), "%PDF-1.4\n%EOF\n") << name << " is not complete";
        ++certificates;
    }
    EXPECT_GE(certificates, 4u);
    EXPECT_LT(certificates, 40u);
    EXPECT_FALSE(fs::exists("tous.pdf"));
    std::size_t left = 0;
    for (const auto& entry : fs::directory_iterator("."))
        left += entry.path().filename().string().starts_with(".tamsel");
    EXPECT_EQ(left, 0u);
}

}  // namespace
}  // namespace tamsel
