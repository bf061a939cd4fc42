/*
 * Tells whether a PDF is one the register lists, and words the outcome in French with an exit
 * status. CheckCertificate takes the register it is given or has RegisterBeside climb the folders
 * for one, reads its lines, then the PDF, and hands both to VerifyBytes. VerifyBytes goes by the
 * digest first and turns to the texts inside the PDF only when no line has that digest. The line
 * it settles on is what Described and ReplacedNote put into words.
 */
#include "list/certificate_check.h"

#include "base/french_text.h"
#include "folders/paths.h"
#include "list/sha256.h"
#include "pdf/pdf_file.h"
#include "pdf/pdf_strings.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// Far deeper than the subfolders of any output folder.
constexpr int kDeepestSearch = 64;

bool IsWordCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Both neighbours of a hit must be something other than an ASCII letter or digit. Looking for "12"
// in "2012 12", the hit at 2 fails because a "0" precedes it, and the one at 5 passes.
bool HasWord(const std::vector<std::string>& texts, const std::string& word) {
    for (const std::string& text : texts) {
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const std::size_t end = at + word.size();
            const bool starts = at == 0 || !IsWordCharacter(text[at - 1]);
            const bool ends = end == text.size() || !IsWordCharacter(text[end]);
            if (starts && ends) return true;
        }
    }
    return false;
}

bool IsPrintedOn(const RegisterLine& line, const std::vector<std::string>& texts) {
    // With both empty, the test below would hold for every file.
    if (line.number.empty() && line.code.empty()) return false;
    return (line.number.empty() || HasWord(texts, line.number)) && (line.code.empty() || HasWord(texts, line.code));
}

// "diplôme n° 2027-0001 de Dupont Hélène, daté « Lyon, le 1er juin 2024 »,
// fait le 2024-06-01T12:00:00 (3B/Dupont Hélène.pdf)".
std::string Described(const RegisterLine& line) {
    std::string text = "diplôme";
    if (!line.number.empty()) text += " n° " + line.number;
    text += " de " + line.familyName + (line.firstName.empty() ? "" : " " + line.firstName);
    if (!line.code.empty()) text += ", code " + line.code;
    if (!line.dateText.empty()) text += ", daté " + Quoted(line.dateText);
    if (!line.madeAt.empty()) text += ", fait le " + line.madeAt;
    return text + (line.file.empty() ? "" : " (" + line.file + ")");
}

// Starts with its own separator and is empty for other states, so callers append it just before
// the full stop without a test.
std::string ReplacedNote(const RegisterLine& line) {
    return line.state == kReplacedState ? " ; il a été remplacé depuis par un autre diplôme (« remplacé » au registre)"
                                        : "";
}

// Taking the last step off a path that ends in ".." or "." would not lead to the folder above, so
// RegisterBeside stops climbing there.
bool IsParentStep(const std::string& folder) {
    const std::string last = FileNameOf(folder);
    return last == ".." || last == ".";
}

}  // namespace

Verification VerifyBytes(std::string_view bytes, const std::vector<RegisterLine>& lines) {
    const std::string digest = Sha256Hex(bytes);
    const RegisterLine* madeFile = nullptr;
    for (const RegisterLine& line : lines) {
        if (line.sha256 != digest) continue;
        // A file made again keeps its digest on the line that replaced the first.
        if (madeFile == nullptr || madeFile->state == kReplacedState) madeFile = &line;
    }
    if (madeFile != nullptr) return {Verdict::Authentic, *madeFile};
    const std::vector<std::string> texts = pdf::StringTexts(bytes);
    // The first line in register order wins here, whatever its state.
    for (const RegisterLine& line : lines) {
        if (IsPrintedOn(line, texts)) return {Verdict::Modified, line};
    }
    return {};
}

std::optional<std::string> RegisterBeside(const std::string& file, const std::string& outputFolder) {
    std::string folder = FolderOf(file);
    for (int depth = 0; depth < kDeepestSearch; ++depth) {
        if (!folder.empty() && platform::IsLink(folder)) break;
        const std::string candidate = InFolder(folder, kRegisterName);
        // Whatever is found under the register's name ends the search, even a link, so that
        // reading it reports any trouble instead of a register higher up being used unnoticed.
        if (!platform::FileIsMissing(candidate) || platform::IsLink(candidate)) return candidate;
        const std::string parent = FolderOf(folder);
        const bool atOutputFolder = platform::SameExistingFile(folder.empty() ? "." : folder, outputFolder);
        // Tested after the candidate, so the output folder's own register is still found. An empty
        // name stands for the current folder, and a folder that is its own parent is the root.
        if (atOutputFolder || folder.empty() || parent == folder || IsParentStep(folder)) break;
        folder = parent;
    }
    return std::nullopt;
}

// A register or file that cannot be read gives kUncheckedStatus, which keeps "could not tell"
// apart from "not in the register".
CheckReport CheckCertificate(const std::string& file, const std::string& registerName,
                             const std::string& outputFolder) {
    const std::optional<std::string> found =
        registerName.empty() ? RegisterBeside(file, outputFolder) : std::optional<std::string>(registerName);
    if (!found) {
        return {kUncheckedStatus, "aucun registre « " + std::string(kRegisterName) + " » n’est à côté de " +
                                      Quoted(file) +
                                      " ni dans les dossiers au-dessus ; --registre CHEMIN dit où il est."};
    }
    const Result<std::vector<RegisterLine>> lines = ReadRegisterFile(*found);
    if (!lines.ok()) return {kUncheckedStatus, lines.reason()};
    platform::FileStart start;
    try {
        start = platform::ReadFileStart(file, pdf::kLargestPdf);
    } catch (const platform::FileError& error) {
        return {kUncheckedStatus, "le fichier " + Quoted(file) + " ne peut pas être lu : " + error.reason() + "."};
    }
    // The digest of a cut-off start would not be the file's, so no comparison is tried.
    if (!start.whole) {
        return {kUnknownStatus,
                Quoted(file) + " : inconnu — il est bien plus grand qu’un diplôme (registre " + Quoted(*found) + ")."};
    }
    const Verification verification = VerifyBytes(start.bytes, lines.value());
    // VerifyBytes sets the line for Authentic and Modified, which the dereferences below rely on;
    // Unknown has none and falls to the last return.
    switch (verification.verdict) {
        case Verdict::Authentic:
            return {kAuthenticStatus, Quoted(file) + " : authentique — c’est le " + Described(*verification.line) +
                                          ReplacedNote(*verification.line) + "."};
        case Verdict::Modified:
            return {kModifiedStatus,
                    Quoted(file) + " : modifié — il porte le numéro et le code du " + Described(*verification.line) +
                        ", mais ce n’est plus le fichier qui a été fait" + ReplacedNote(*verification.line) + "."};
        case Verdict::Unknown: break;
    }
    return {kUnknownStatus, Quoted(file) +
                                " : inconnu — ni ce fichier, ni son numéro, ni son code ne sont au registre " +
                                Quoted(*found) + "."};
}

}  // namespace tamsel
