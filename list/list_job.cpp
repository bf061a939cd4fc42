#include "list/list_job.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "base/french_text.h"
#include "filler/batch_pages.h"
#include "filler/form_filler_runner.h"
#include "filler/pdftk_reports.h"
#include "filler/print_check.h"
#include "folders/folder_claim.h"
#include "folders/output_folder.h"
#include "folders/subfolders.h"
#include "folders/temporary_files.h"
#include "generation/form_filler.h"
#include "list/batch_run.h"
#include "list/certificate_fields.h"
#include "list/certificate_names.h"
#include "list/certificate_number.h"
#include "list/certificate_register.h"
#include "list/date_text.h"
#include "list/list_checks.h"
#include "list/list_header.h"
#include "list/progress_report.h"
#include "list/sha256.h"
#include "pdf/pdf_file.h"
#include "pdf/qr_code.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/threads.h"

namespace tamsel {
namespace {

// `text` with each of the temporaries `from` (the path, then the bare name)
// named `to`: the user knows the file the run was making, not those.
std::string NamedAs(std::string text, const std::vector<std::string>& from, const std::string& to) {
    for (const std::string& temporary : from) {
        for (const std::string& spelling : {temporary, FileNameOf(temporary)}) {
            for (std::size_t at = 0; (at = text.find(spelling, at)) != std::string::npos; at += to.size()) {
                text.replace(at, spelling.size(), to);
            }
        }
    }
    return text;
}

// The pages of a print file, read by the program: the form filler would
// take seconds over thousands of pages. A print file of certificates filled
// one by one holds their fonts each time, some 200 KB a page. None when it
// cannot be read.
std::optional<std::size_t> PagesOfMerged(const std::string& file) {
    constexpr std::size_t kLargestRead = std::size_t{256} << 20;
    try {
        const platform::FileStart start = platform::ReadFileStart(file, kLargestRead);
        return start.whole ? CountPages(start.bytes) : std::nullopt;
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
}

class Engine : private RowMaker {
public:
    Engine(const ListJob& job, const std::vector<ListRow>& rows, const ToolRunner& run, const std::atomic<bool>& cancel,
           ListProgress& progress, TimeSource now, const RandomSource& random)
        : job_(job),
          rows_(rows),
          making_(&rows),
          run_(run),
          cancel_(cancel),
          progress_(progress),
          now_(now),
          random_(random) {}

    ListResult Run() {
        ListResult result;
        result.rows.resize(rows_.size());
        outcomes_ = &result.rows;
        std::optional<FolderClaim> outputClaim;
        std::vector<std::unique_ptr<FolderClaim>> mergedClaims;
        result.start = Prepare(outputClaim, mergedClaims);
        if (!result.start.ok()) return result;

        std::optional<BatchedRows> batched;
        result.notices = notices_;
        if (!cancel_.load()) {
            for (const std::string& notice : notices_) progress_.Notice(notice);
            progress_.RowsBegin();
            MakeRows(result, batched);
        }

        std::vector<std::vector<std::string>> made(prints_.size());  // by print file
        for (std::size_t i = 0; i < result.rows.size(); ++i) {
            const RowOutcome& outcome = result.rows[i];
            if (outcome.state == RowOutcome::State::Made) {
                ++result.made;
                if (!prints_.empty()) made[printOf_[i]].push_back(InFolder(job_.outputFolder, outcome.fileName));
            }
            if (outcome.state == RowOutcome::State::Cancelled || outcome.state == RowOutcome::State::NotStarted) {
                result.interrupted = true;
            }
        }
        result.interrupted = result.interrupted || cancel_.load();
        if (!prints_.empty() && !result.interrupted) MergeAll(made, batched, result);
        if (outputClaim) RecordMade(*outputClaim, result);
        if (outputClaim && Marked()) RegisterMade(*outputClaim, result);
        for (std::size_t i = 0; i < mergedClaims.size(); ++i) RecordPrintsMade(*mergedClaims[i], printFolders_[i]);
        return result;
    }

private:
    // What is checked and made ready before the first row; done too when
    // interrupted on the way.
    Status Prepare(std::optional<FolderClaim>& outputClaim, std::vector<std::unique_ptr<FolderClaim>>& mergedClaims) {
        runTime_ = now_();
        if (Status marks = ReadMarks(); !marks.ok()) return marks;
        if (Status patterns = ReadPatterns(); !patterns.ok()) return patterns;
        const Result<std::vector<std::string>> form = ReadFormFields(run_, job_.formFiller, job_.formName, cancel_);
        if (!form.ok()) return form.problem();
        ListFields fields = ListFieldTable(form.value(), Columns());
        // Before the names, which may hold the numbers and codes.
        if (Status marked = Mark(); !marked.ok()) return marked;
        fields_ = std::move(fields.table);
        notices_ = std::move(fields.notices);
        if (Status printable = CheckPrintable(); !printable.ok() || cancel_.load()) return printable;
        if (Status placed = FindQrPlace(); !placed.ok()) return placed;
        // Named once before anything is made, so that a refusal leaves
        // nothing behind, then again while the record is held.
        if (Status named = Name(); !named.ok() || cancel_.load()) return named;
        std::vector<std::string> printFolders;
        for (const std::string& print : prints_) {
            const std::string folder = FolderOf(print);
            const auto same = [&folder](const std::string& other) { return SameFolder(folder, other); };
            if (!same(job_.outputFolder) && std::none_of(printFolders.begin(), printFolders.end(), same)) {
                printFolders.push_back(folder);
            }
        }
        if (Status folders = MakeOutputFolders(job_.outputFolder, subfolders_, printFolders); !folders.ok()) {
            return folders;
        }
        outputClaim.emplace(job_.outputFolder, cancel_);
        for (const std::string& folder : printFolders) {
            mergedClaims.push_back(std::make_unique<FolderClaim>(folder, cancel_));
            // A print file's folder keeps a record too: one that cannot be
            // locked stops the run as the output folder's does.
            if (Status lockable = mergedClaims.back()->WithRecordSlot([] {}); !lockable.ok()) return lockable;
        }
        printFolders_ = std::move(printFolders);
        Status prepared;
        const Status recordable = outputClaim->WithRecordSlot([&] {
            // Numbered again while the register is held: a run that started
            // meanwhile has reserved its numbers there.
            prepared = Mark();
            if (prepared.ok()) prepared = Name();
            if (prepared.ok()) prepared = RecordPlanned();
            if (prepared.ok() && Marked()) prepared = RegisterPlanned();
        });
        if (recordable.ok() && prepared.ok()) prepared = DrawQrCodes();
        return recordable.ok() ? prepared : recordable;
    }

    // The form's place of the QR codes, for a run that draws them.
    Status FindQrPlace() {
        if (!qr_) return {};
        if (const std::optional<std::string> form = pdf::ReadWholePdf(job_.formName)) qrPlace_ = ReadQrPlace(*form);
        if (!qrPlace_ && rewrittenForm_) qrPlace_ = ReadQrPlace(*rewrittenForm_);
        if (qrPlace_) return {};
        return Problem{"le modèle " + Quoted(job_.formName) + " n’a pas de place « " + kQrField +
                       " » pour le code QR (un champ de ce nom, vide, dont le cadre est la place) : tamsel-modele "
                       "--qr X,Y,L en donne une à un dessin."};
    }

    // Each row's QR code, of its own address: a row whose code cannot be
    // drawn is not made, and the run is refused when the first cannot.
    Status DrawQrCodes() {
        if (!qr_) return {};
        const std::vector<ListRow>& rows = Rows();
        qrDrawings_.assign(rows.size(), {});
        std::vector<std::pair<std::size_t, std::string>> refused;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string address = qr_->Address(rows[i].Cell(kNumberField), rows[i].Cell(kCodeField));
            Result<std::string> drawing = QrDrawing(address, *qrPlace_);
            if (drawing.ok()) {
                qrDrawings_[i] = std::move(drawing.value());
            } else if (i == 0) {
                return Problem{drawing.reason() + "."};
            } else {
                refused.emplace_back(i, drawing.reason());
            }
        }
        std::vector<std::pair<std::size_t, std::string>> merged;
        std::merge(refused_.begin(), refused_.end(), refused.begin(), refused.end(), std::back_inserter(merged),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
        // A row refused for its letters is refused once.
        merged.erase(
            std::unique(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
            merged.end());
        refused_ = std::move(merged);
        return {};
    }

    // Every value against the fonts of its field: a date text the form
    // cannot print refuses the run; a row with a letter that no font of its
    // field draws is not made.
    Status CheckPrintable() {
        std::optional<FormReading> form = ReadFormFontsOf(job_.formName, run_, job_.formFiller, cancel_);
        if (!form) return {};
        rewrittenForm_ = std::move(form->rewritten);
        const FormFonts& fonts = form->fonts;
        const std::string stamp = DateFieldText(job_.dateText, now_());
        FieldTable dateFields;
        FieldTable rowFields;
        for (const FieldSource& source : fields_) {
            (source.text == FieldText::DateStamp ? dateFields : rowFields).push_back(source);
        }
        if (const auto reason = UnprintableReason(fonts, FieldsOf(dateFields, {"", stamp, nullptr}))) {
            return Problem{"la date " + Quoted(stamp) + " ne peut pas être imprimée : " + *reason + "."};
        }
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (auto reason = UnprintableReason(fonts, RowFields(rowFields, rows_[i], stamp))) {
                refused_.emplace_back(i, std::move(*reason));
            }
        }
        return {};
    }

    // The rows not refused, by batches or a fill each; the refused ones are
    // told failed first.
    void MakeRows(ListResult& result, std::optional<BatchedRows>& batched) {
        std::vector<ListRow> kept;
        std::vector<RowOutcome> keptOutcomes;
        std::vector<std::size_t> keptIndex;
        // With their number and code, when the run gives them.
        const std::vector<ListRow>& rows = Rows();
        making_ = &rows;
        if (!refused_.empty()) {
            auto refused = refused_.begin();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                RowOutcome& outcome = result.rows[i];
                if (refused != refused_.end() && refused->first == i) {
                    outcome.state = RowOutcome::State::Failed;
                    outcome.problem = std::move(refused->second);
                    ++refused;
                    Tell([&] { progress_.RowFinished(rows[i], outcome); });
                    continue;
                }
                kept.push_back(rows[i]);
                keptOutcomes.push_back(outcome);
                keptIndex.push_back(i);
            }
            making_ = &kept;
            outcomes_ = &keptOutcomes;
            keptIndex_ = &keptIndex;
            if (qr_) {
                std::vector<std::string> keptDrawings;
                for (const std::size_t i : keptIndex) keptDrawings.push_back(std::move(qrDrawings_[i]));
                qrDrawings_ = std::move(keptDrawings);
            }
        }
        if (WantsBatches(job_, making_->size())) {
            batched = MakeByBatches({job_, *making_, fields_, *outcomes_, run_, cancel_, now_, *this,
                                     rewrittenForm_ ? &*rewrittenForm_ : nullptr, qr_ ? &qrDrawings_ : nullptr});
        }
        if (!batched) MakeRowByRow();
        if (refused_.empty()) return;
        for (std::size_t k = 0; k < keptIndex.size(); ++k) result.rows[keptIndex[k]] = std::move(keptOutcomes[k]);
        making_ = &rows;
        outcomes_ = &result.rows;
        keptIndex_ = nullptr;
        // The batches' pages no longer follow the list's rows one for one.
        if (batched) batched->firstRows.clear();
    }

    // The patterns of the certificates' and the print files' names, read for
    // the list's columns, and each row's print file.
    Status ReadPatterns() {
        Result<NamePattern> fileNames = NamePattern::Read(job_.fileNames, Columns());
        if (!fileNames.ok()) {
            return Problem{"les noms des fichiers " + Quoted(job_.fileNames) +
                           " ne peuvent pas être faits : " + fileNames.reason() + "."};
        }
        fileNames_.emplace(std::move(fileNames.value()));
        if (!job_.printFileName) return {};
        const Result<NamePattern> printName = NamePattern::Read(*job_.printFileName, Columns());
        if (!printName.ok()) {
            return Problem{"le nom du fichier à imprimer " + Quoted(*job_.printFileName) +
                           " ne convient pas : " + printName.reason() + "."};
        }
        if (!printName.value().NamesColumns()) {
            prints_.push_back({*job_.printFileName});
            printOf_.assign(rows_.size(), 0);
            return {};
        }
        printName_.emplace(printName.value());
        return {};
    }

    // Each row's print file, by the columns the print name holds: once the
    // rows have their numbers and codes, which it may hold too.
    void GroupPrints() {
        if (!printName_) return;
        FilledOnce filled = FillOnce(*printName_, Rows());
        prints_ = std::move(filled.names);
        printOf_ = std::move(filled.of);
    }

    bool Marked() const { return job_.numberPattern.has_value() || job_.codes; }

    // The rows as named and filled: with their number and code when the run gives them.
    const std::vector<ListRow>& Rows() const { return Marked() ? marked_ : rows_; }

    // The list's columns, with those of the number and the code.
    std::vector<std::string> Columns() const {
        std::vector<std::string> columns = job_.columns;
        if (job_.numberPattern) columns.push_back(kNumberField);
        if (job_.codes) columns.push_back(kCodeField);
        return columns;
    }

    // The number pattern, and a list column that the number or the code would hide.
    Status ReadMarks() {
        if (job_.qrPattern) {
            Result<QrPattern> pattern = QrPattern::Read(*job_.qrPattern, job_.numberPattern.has_value(), job_.codes);
            if (!pattern.ok()) return Problem{pattern.reason() + "."};
            qr_.emplace(std::move(pattern.value()));
        }
        if (job_.numberPattern) {
            Result<NumberPattern> pattern = NumberPattern::Read(*job_.numberPattern);
            if (!pattern.ok()) return Problem{pattern.reason() + "."};
            numbers_.emplace(std::move(pattern.value()));
        }
        for (const std::string& column : job_.columns) {
            for (const char* mark : {kNumberField, kCodeField}) {
                const bool given = mark == kNumberField ? job_.numberPattern.has_value() : job_.codes;
                if (given && TitleKey(column) == TitleKey(mark)) {
                    return Problem{"la liste a déjà une colonne " + Quoted(column) +
                                   ", que le numéro ou le code remplacerait : renommez-la."};
                }
            }
        }
        return {};
    }

    // Gives each row its number, after the highest the register holds, and
    // its code, drawn once and unlike any the register holds.
    Status Mark() {
        if (!Marked()) return {};
        Result<std::vector<RegisterLine>> lines = ReadRegister(job_.outputFolder);
        if (!lines.ok()) return lines.problem();
        register_ = std::move(lines.value());
        if (marked_.empty()) marked_ = rows_;
        std::uint64_t next = 1;
        std::unordered_set<std::string> codes;
        std::vector<std::string> numbers;
        for (const RegisterLine& line : register_) {
            numbers.push_back(line.number);
            codes.insert(line.code);
        }
        if (numbers_) next = FirstNewSequence(*numbers_, numbers, runTime_);
        for (std::size_t i = 0; i < marked_.size(); ++i) {
            ListRow& row = marked_[i];
            if (numbers_) row.cells[kNumberField] = numbers_->Number(next + i, runTime_);
            if (!job_.codes) continue;
            std::string& code = row.cells[kCodeField];
            try {
                while (code.empty() || codes.contains(code)) code = NewVerificationCode(random_);
            } catch (const platform::FileError& error) {
                return Problem{"les codes ne peuvent pas être tirés au hasard : " + error.reason() + "."};
            }
            codes.insert(code);
        }
        return {};
    }

    // The register's line of row `i`, as reserved before the fills.
    RegisterLine PlannedLine(std::size_t i) const {
        const ListRow& row = marked_[i];
        std::string others;
        for (const std::string& column : job_.columns) {
            if (row.Cell(column).empty()) continue;
            others += (others.empty() ? "" : ", ") + column + " : " + row.Cell(column);
        }
        return {row.Cell(kNumberField),
                row.Cell(kCodeField),
                row.familyName(),
                row.firstName(),
                others,
                DateFieldText(job_.dateText, runTime_),
                (*outcomes_)[i].fileName,
                {},
                IsoLocalTime(runTime_),
                kPlannedState};
    }

    // The register with a line reserved for each row: should the run be
    // killed, its numbers and codes are not given again.
    Status RegisterPlanned() {
        planned_.clear();
        std::vector<RegisterLine> lines = register_;
        for (std::size_t i = 0; i < marked_.size(); ++i) {
            planned_.push_back(PlannedLine(i));
            lines.push_back(planned_.back());
            (*outcomes_)[i].number = planned_.back().number;
            (*outcomes_)[i].code = planned_.back().code;
        }
        const Status written = WriteRegister(job_.outputFolder, lines, temporaries_.Next(job_.outputFolder, ".csv"));
        if (written.ok()) return written;
        return Problem{"impossible d’écrire le registre " + Quoted(InFolder(job_.outputFolder, kRegisterName)) + " : " +
                       written.reason() + "."};
    }

    // The register after the run: each row's line says what became of it,
    // with the digest of its certificate, and an earlier line of a file made
    // again is marked replaced. Another run may have written it meanwhile.
    void RegisterMade(FolderClaim& claim, const ListResult& result) {
        if (planned_.empty()) return;
        static_cast<void>(claim.WithRecordSlot([&] {
            Result<std::vector<RegisterLine>> read = ReadRegister(job_.outputFolder);
            if (!read.ok()) return;  // no longer a register: the user's file, kept
            std::vector<RegisterLine> lines = std::move(read.value());
            // Where each of this run's lines is, found by its number, code and
            // file: a register holds many runs.
            const auto key = [](const RegisterLine& line) { return line.number + '\n' + line.code + '\n' + line.file; };
            std::unordered_map<std::string, std::size_t> plannedByKey;
            std::unordered_set<std::string> madeKeys;
            for (std::size_t i = 0; i < planned_.size(); ++i) {
                plannedByKey.emplace(key(planned_[i]), i);
                if (result.rows[i].state == RowOutcome::State::Made) madeKeys.insert(FileNameKey(planned_[i].file));
            }
            std::vector<std::optional<std::size_t>> at(planned_.size());
            for (std::size_t l = 0; l < lines.size(); ++l) {
                RegisterLine& line = lines[l];
                const auto planned = plannedByKey.find(key(line));
                if (planned != plannedByKey.end() && planned_[planned->second] == line) {
                    at[planned->second] = l;
                } else if (line.state == kMadeState && madeKeys.contains(FileNameKey(line.file))) {
                    line.state = kReplacedState;
                }
            }
            for (std::size_t i = 0; i < planned_.size(); ++i) {
                RegisterLine final = planned_[i];
                final.madeAt = IsoLocalTime(now_());
                final.state = kNotMadeState;
                if (result.rows[i].state == RowOutcome::State::Made) {
                    final.state = kMadeState;
                    final.sha256 = DigestOf(InFolder(job_.outputFolder, final.file));
                }
                if (at[i]) {
                    lines[*at[i]] = std::move(final);
                } else {
                    lines.push_back(std::move(final));
                }
            }
            static_cast<void>(WriteRegister(job_.outputFolder, lines, temporaries_.Next(job_.outputFolder, ".csv")));
        }));
    }

    // The SHA-256 of the file, empty when it cannot be read.
    static std::string DigestOf(const std::string& file) {
        constexpr std::size_t kLargestCertificate = std::size_t{1} << 30;
        try {
            const platform::FileStart start = platform::ReadRegularFileStart(file, kLargestCertificate);
            return start.whole ? Sha256Hex(start.bytes) : std::string();
        } catch (const platform::FileError&) {
            return {};
        }
    }

    // Gives each row its file name, as the output folder allows.
    Status Name() {
        GroupPrints();
        std::vector<std::string> stems;
        stems.reserve(rows_.size());
        for (const ListRow& row : Rows()) stems.push_back(fileNames_->Stem(row));
        subfolders_ = SpellFoldersAlike(stems);
        if (Status links = CheckSubfolders(job_.outputFolder, subfolders_); !links.ok()) return links;
        std::shared_ptr<const TakenNames> taken;
        try {
            taken = std::make_shared<const TakenNames>(job_.outputFolder, job_.formName, job_.listName, subfolders_);
        } catch (const platform::FileError& error) {
            return Problem{"impossible de lire le dossier " + Quoted(job_.outputFolder) + " : " + error.reason() + "."};
        }
        CertificateNames names(Unavailable(taken));
        std::vector<std::string> fileNames;
        fileNames.reserve(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (cancel_.load()) return {};
            RowOutcome& outcome = (*outcomes_)[i];
            const std::string& stem = stems[i];
            outcome.fileName = names.AssignStem(stem);
            const std::string ownName = stem + ".pdf";
            outcome.keptFile = taken->IsTaken(ownName) ? ownName : std::string();
            fileNames.push_back(outcome.fileName);
        }
        recorded_ = taken->recorded();
        for (const std::string& print : prints_) {
            if (Status unharmed = CheckMergedName(job_, print, Rows(), fileNames); !unharmed.ok()) return unharmed;
        }
        return NamePrints(fileNames);
    }

    // Gives each print file its name by the certificates' rule: it replaces
    // only a file that a list run made, as the record of its folder says (of
    // the output folder, for one in it), and otherwise takes the next " (n)"
    // name; it never takes a certificate's of the run.
    Status NamePrints(const std::vector<std::string>& certificateNames) {
        printNames_.assign(prints_.size(), {});
        printKept_.assign(prints_.size(), {});
        printRecords_.assign(prints_.size(), {});
        std::map<std::string, std::vector<std::string>> subfolders;  // of each record's folder, to be read
        for (std::size_t i = 0; i < prints_.size(); ++i) {
            const std::string folder = FolderOf(prints_[i]);
            const std::optional<std::string> under = PathUnder(job_.outputFolder, folder);
            printRecords_[i] = under ? RecordedName{job_.outputFolder, InFolder(*under, FileNameOf(prints_[i]))}
                                     : RecordedName{folder, FileNameOf(prints_[i])};
            std::vector<std::string>& read = subfolders[printRecords_[i].folder];
            if (under && !under->empty() && std::find(read.begin(), read.end(), *under) == read.end()) {
                read.push_back(*under);
            }
        }
        std::map<std::string, std::shared_ptr<const TakenNames>> taken;
        for (const auto& [folder, read] : subfolders) {
            try {
                taken[folder] = std::make_shared<const TakenNames>(folder, job_.formName, job_.listName, read);
            } catch (const platform::FileError& error) {
                return Problem{"impossible de lire le dossier " + Quoted(folder.empty() ? "." : folder) + " : " +
                               error.reason() + "."};
            }
        }
        std::unordered_set<std::string> given;  // keys of the certificates' names, then the print files'
        for (const std::string& name : certificateNames) given.insert(FileNameKey(name));
        for (std::size_t i = 0; i < prints_.size(); ++i) {
            RecordedName& recorded = printRecords_[i];
            const TakenNames& there = *taken.at(recorded.folder);
            const bool inOutput = recorded.folder == job_.outputFolder;
            const auto unavailable = [&](const std::string& name) {
                return there.IsTaken(name) || (inOutput && given.contains(FileNameKey(name)));
            };
            const std::string own = recorded.name;
            recorded.name = FreeName(own, unavailable);
            if (inOutput) given.insert(FileNameKey(recorded.name));
            if (recorded.name != own) printKept_[i] = prints_[i];
            printNames_[i] = JoinPath(FolderOf(prints_[i]), FileNameOf(recorded.name));
        }
        return {};
    }

    // `name`, or the first of "name (2).pdf", "name (3).pdf" … that is not `unavailable`.
    static std::string FreeName(const std::string& name, const std::function<bool(const std::string&)>& unavailable) {
        const std::size_t dot = name.rfind('.');
        const std::size_t slash = name.rfind('/');
        const bool extended = dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
        const std::string stem = extended ? name.substr(0, dot) : name;
        const std::string extension = extended ? name.substr(dot) : std::string();
        std::string candidate = name;
        for (unsigned long number = 2; unavailable(candidate); ++number) {
            candidate = stem + " (" + std::to_string(number) + ")" + extension;
        }
        return candidate;
    }

    // Each print file, from the certificates of its rows made, in list order.
    // A few at once: each form filler holds its parts in memory, as a batch's does.
    void MergeAll(const std::vector<std::vector<std::string>>& made, const std::optional<BatchedRows>& batched,
                  ListResult& result) {
        result.printFiles.resize(prints_.size());
        printMade_.assign(prints_.size(), false);
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t i; !cancel_.load() && (i = next.fetch_add(1)) < prints_.size();) {
                result.printFiles[i] = MergeOne(i, made[i], batched);
                printMade_[i] = result.printFiles[i].merge.ok();
            }
        };
        const unsigned workers =
            std::max(1u, std::min({job_.jobs, kMostPrintFilesAtOnce, static_cast<unsigned>(prints_.size())}));
        platform::RunOnThreads(workers, work);
        std::erase_if(result.printFiles, [](const PrintFile& print) { return print.name.empty(); });
        result.interrupted = cancel_.load();
        result.printFilesMade = !result.interrupted;
        for (const PrintFile& print : result.printFiles) {
            result.printFilesMade = result.printFilesMade && print.merge.ok();
            if (!print.merge.ok() && result.merge.ok()) {
                result.merge =
                    prints_.size() == 1 ? print.merge : Problem{Quoted(print.name) + " : " + print.merge.reason()};
            }
        }
    }

    // The print file `print` from the certificates `made` of its rows.
    PrintFile MergeOne(std::size_t print, const std::vector<std::string>& made,
                       const std::optional<BatchedRows>& batched) {
        PrintFile merged{printNames_[print], std::nullopt, {}, printKept_[print]};
        if (made.empty()) {
            merged.merge = Problem{"aucun diplôme n’a été fait"};
            return merged;
        }
        Tell([&] { progress_.MergeStarted(made.size()); });
        // Flattened pages are joined by the program; editable ones keep
        // their fields, which the form filler's join flattens as they read.
        if (!job_.editable) {
            const std::vector<PagesToJoin> parts = JoinParts(print, made, batched);
            if (std::optional<Status> joined =
                    Join(merged.name, parts, batched.has_value(), made.size(), merged.pages)) {
                merged.merge = std::move(*joined);
                return merged;
            }
        }
        // Of batches, the pages of their filled files, which must be one a certificate.
        const std::optional<std::vector<std::string>> pages =
            batched && prints_.size() > 1 ? PagesOfPrint(*batched, print) : std::nullopt;
        if (batched && prints_.size() == 1) {
            merged.merge = Merge(merged.name, batched->mergeParts, made.size(), merged.pages);
        } else if (pages) {
            merged.merge = MergePages(merged.name, *pages, made.size(), merged.pages);
        } else {
            merged.merge = Merge(merged.name, made, std::nullopt, merged.pages);
        }
        return merged;
    }

    // The record before the rows holds what they are to be named: should the
    // run be killed, the next one still knows the certificates it made.
    Status RecordPlanned() {
        std::vector<std::string> names(recorded_.begin(), recorded_.end());
        for (const RowOutcome& outcome : *outcomes_) {
            if (recorded_.count(outcome.fileName) == 0) names.push_back(outcome.fileName);
        }
        const Status written =
            WriteRecord(job_.outputFolder, Sorted(std::move(names)), temporaries_.Next(job_.outputFolder, ".txt"));
        if (written.ok()) return written;
        return Problem{"impossible d’écrire dans le dossier " + Quoted(job_.outputFolder) + " : " + written.reason() +
                       "."};
    }

    // The record after the run: the names of the files still there, with
    // those made now (another run may have written it meanwhile). When it
    // cannot be written, it names some files that are gone: harmless.
    void RecordMade(FolderClaim& claim, const ListResult& result) {
        static_cast<void>(claim.WithRecordSlot([&] {
            try {
                std::unordered_set<std::string> names;
                for (const std::string& name : ReadRecord(job_.outputFolder)) {
                    if (!platform::FileIsMissing(InFolder(job_.outputFolder, name))) names.insert(name);
                }
                for (const RowOutcome& outcome : result.rows) {
                    if (outcome.state == RowOutcome::State::Made) names.insert(outcome.fileName);
                }
                AddPrintsMade(job_.outputFolder, names);
                static_cast<void>(WriteRecord(job_.outputFolder, Sorted({names.begin(), names.end()}),
                                              temporaries_.Next(job_.outputFolder, ".txt")));
            } catch (const platform::FileError&) {  // the folder cannot be listed
            }
        }));
    }

    // The record of `folder`, a folder of print files outside the output
    // folder: the names it held of files still there, with the print files
    // made now.
    void RecordPrintsMade(FolderClaim& claim, const std::string& folder) {
        std::unordered_set<std::string> names;
        AddPrintsMade(folder, names);
        if (names.empty()) return;
        static_cast<void>(claim.WithRecordSlot([&] {
            for (const std::string& name : ReadRecord(folder)) {
                if (!platform::FileIsMissing(InFolder(folder, name))) names.insert(name);
            }
            static_cast<void>(
                WriteRecord(folder, Sorted({names.begin(), names.end()}), temporaries_.Next(folder, ".txt")));
        }));
    }

    // The print files made whose names the record of `recordFolder` holds.
    void AddPrintsMade(const std::string& recordFolder, std::unordered_set<std::string>& names) const {
        for (std::size_t i = 0; i < printMade_.size(); ++i) {
            if (printMade_[i] && printRecords_[i].folder == recordFolder) names.insert(printRecords_[i].name);
        }
    }

    static std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }

    // A fill per row, job_.jobs at once.
    void MakeRowByRow() {
        const unsigned workers = std::max(1u, std::min<unsigned>(job_.jobs, static_cast<unsigned>(making_->size())));
        platform::RunOnThreads(workers, [this] { Work(); });
    }

    void Work() {
        for (;;) {
            if (cancel_.load()) return;
            const std::size_t i = next_.fetch_add(1);
            if (i >= making_->size()) return;
            Started(i);
            MakeAlone(i);
            Finished(i);
        }
    }

    // The row of the list that the row being made `i` is: the progress is
    // told of the rows given.
    const ListRow& Original(std::size_t i) const { return keptIndex_ ? rows_[(*keptIndex_)[i]] : rows_[i]; }

    void Started(std::size_t i) override {
        Tell([&] { progress_.RowStarted(Original(i), (*outcomes_)[i].fileName); });
    }
    void Finished(std::size_t i) override {
        Tell([&] { progress_.RowFinished(Original(i), (*outcomes_)[i]); });
    }

    void MakeAlone(std::size_t i) override {
        RowOutcome& outcome = (*outcomes_)[i];
        try {
            MakeOne((*making_)[i], outcome, qr_ ? &qrDrawings_[i] : nullptr);
        } catch (const std::bad_alloc&) {
            outcome.state = RowOutcome::State::Failed;
            outcome.problem = "la mémoire est insuffisante";
        } catch (const std::exception& error) {  // one row's trouble must not end the others
            outcome.state = RowOutcome::State::Failed;
            outcome.problem = error.what();
        }
    }

    // `drawing`, when given, is drawn over the filled page: the row's QR code.
    void MakeOne(const ListRow& row, RowOutcome& outcome, const std::string* drawing) {
        outcome.state = RowOutcome::State::Failed;
        Temporary formData(temporaries_.Next(job_.outputFolder, ".fdf"));
        const std::string stamp = DateFieldText(job_.dateText, now_());
        const Status written =
            WriteFormDataFile(formData.name(), BuildFormDataFile(job_.formName, RowFields(fields_, row, stamp)));
        if (!written.ok()) {
            outcome.problem =
                NamedAs(written.reason(), {formData.name()}, InFolder(job_.outputFolder, outcome.fileName));
            return;
        }
        Temporary certificate(temporaries_.Next(job_.outputFolder, ".pdf"));
        const std::vector<std::string> words =
            FillCommand(job_.formFiller, job_.formName, formData.name(), certificate.name(),
                        job_.editable ? Flattening::KeepFields : Flattening::Flatten);
        const std::string target = InFolder(job_.outputFolder, outcome.fileName);
        Status made = RunExpecting(run_, words, certificate.name(), cancel_);
        if (made.cancelled()) {
            outcome.state = RowOutcome::State::Cancelled;
            return;
        }
        if (!made.ok()) {
            outcome.problem = NamedAs(made.reason(), {formData.name(), certificate.name()}, target);
            return;
        }
        if (drawing) {
            Temporary drawn(temporaries_.Next(job_.outputFolder, ".pdf"));
            made = DrawOver(certificate.name(), *drawing, drawn.name());
            if (!made.ok()) {
                outcome.problem = "le code QR ne peut pas être ajouté au diplôme : " + made.reason();
                return;
            }
            made = drawn.MoveTo(target);
        } else {
            made = certificate.MoveTo(target);
        }
        if (!made.ok()) {
            outcome.problem = made.reason();
            return;
        }
        outcome.state = RowOutcome::State::Made;
    }

    // The one-page PDF `filled` with `drawing` over its page, written as the new file `drawn`.
    static Status DrawOver(const std::string& filled, const std::string& drawing, const std::string& drawn) {
        const std::optional<std::string> bytes = pdf::ReadWholePdf(filled);
        if (!bytes) return Problem{"le diplôme rempli ne peut pas être relu"};
        const Result<std::string> withDrawing = WithPageDrawing(*bytes, drawing);
        if (!withDrawing.ok()) return withDrawing.problem();
        try {
            platform::NewFile file(drawn);
            file.Write(withDrawing.value());
            file.Close();
        } catch (const platform::FileError& error) {
            return Problem{error.reason()};
        }
        return {};
    }

    // The merged file, from `files` in this order: merged in groups whose
    // command lines fit, the groups merged again, as often as needed; its
    // pages counted, and checked against `expectedPages` when given, before
    // it takes its name.
    Status Merge(const std::string& target, std::vector<std::string> files, std::optional<std::size_t> expectedPages,
                 std::optional<std::size_t>& pages) {
        const std::string targetFolder = FolderOf(target);
        std::vector<Temporary> level;   // the groups of the last round
        std::vector<std::string> used;  // the temporaries' names, which no message should show
        const auto run = [&](const std::vector<std::string>& words, const Temporary& output) {
            used.push_back(output.name());
            const Status merged = RunExpecting(run_, words, output.name(), cancel_);
            if (merged.ok()) return merged;
            if (merged.cancelled()) return Status(Problem{"interrompu", ProblemCode::Cancelled});
            return Status(Problem{NamedAs(merged.reason(), used, target)});
        };
        for (;;) {
            std::vector<std::vector<std::string>> groups = Groups(files);
            const bool last = groups.size() == 1;
            std::vector<Temporary> next;
            for (std::vector<std::string>& group : groups) {
                next.emplace_back(temporaries_.Next(last ? targetFolder : job_.outputFolder, ".pdf"));
                group.insert(group.begin(), job_.formFiller);
                group.insert(group.end(), {"cat", "output", next.back().name()});
                if (Status merged = run(group, next.back()); !merged.ok()) return merged;
            }
            level = std::move(next);
            if (last) break;
            files.clear();
            for (const Temporary& group : level) files.push_back(group.name());
        }
        std::optional<Temporary> flat;
        if (job_.editable) {  // the fields of the certificates are still there: printed as they read
            flat.emplace(temporaries_.Next(targetFolder, ".pdf"));
            Status flattened = run({job_.formFiller, level.front().name(), "output", flat->name(), "flatten"}, *flat);
            if (!flattened.ok()) return flattened;
        }
        return NameMerged(flat ? *flat : level.front(), target, expectedPages, pages);
    }

    // Where the pages of print file `print` come from, in list order: of
    // batches that all left their filled files, the rows' pages in them;
    // otherwise every page of the files `made`.
    std::vector<PagesToJoin> JoinParts(std::size_t print, const std::vector<std::string>& made,
                                       const std::optional<BatchedRows>& batched) const {
        std::vector<PagesToJoin> parts;
        if (batched && prints_.size() == 1) {
            for (const std::string& part : batched->mergeParts) parts.push_back({part, {}});
            return parts;
        }
        if (!batched || batched->firstRows.empty()) {
            for (const std::string& file : made) parts.push_back({file, {}});
            return parts;
        }
        const std::vector<std::size_t>& firsts = batched->firstRows;
        std::size_t batch = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (printOf_[i] != print) continue;
            while (batch + 1 < firsts.size() && firsts[batch + 1] <= i) ++batch;
            if (parts.empty() || parts.back().file != batched->mergeParts[batch]) {
                parts.push_back({batched->mergeParts[batch], {}});
            }
            parts.back().pages.push_back(i - firsts[batch]);
        }
        return parts;
    }

    // The print file `target` of the pages of `parts`, joined by the program
    // and named once whole, its pages counted; none when the files are of a
    // shape the program does not join, for the form filler to join them.
    // Of batches, it must hold a page for each of the `certificates`.
    std::optional<Status> Join(const std::string& target, const std::vector<PagesToJoin>& parts, bool ofBatches,
                               std::size_t certificates, std::optional<std::size_t>& pages) {
        const Result<std::string> joined = JoinedPages(parts, PrintMetadata());
        if (!joined.ok()) return std::nullopt;
        pages = CountPages(joined.value());
        if (!pages || (ofBatches && *pages != certificates)) return std::nullopt;
        Temporary output(temporaries_.Next(FolderOf(target), ".pdf"));
        try {
            platform::NewFile file(output.name());
            file.Write(joined.value());
            file.Close();
        } catch (const platform::FileError& error) {
            return Problem{"impossible d’écrire " + Quoted(target) + " : " + error.reason()};
        }
        return output.MoveTo(target);
    }

    // What the print file carries from the form: its language, version and
    // document information; nothing when the program cannot read them.
    FormMetadata PrintMetadata() const {
        const std::optional<std::string> form =
            rewrittenForm_ ? std::optional<std::string>(*rewrittenForm_) : pdf::ReadWholePdf(job_.formName);
        Result<FormMetadata> metadata = form ? ReadFormMetadata(*form) : Result<FormMetadata>(Problem{""});
        return metadata.ok() ? std::move(metadata.value()) : FormMetadata{};
    }

    // Counts the pages of the merged file `done` and, when they are
    // `expectedPages` (if given), gives it the name `target`.
    Status NameMerged(Temporary& done, const std::string& target, std::optional<std::size_t> expectedPages,
                      std::optional<std::size_t>& pages) {
        pages = PagesOfMerged(done.name());
        if (!pages) pages = CountedPages(run_, job_.formFiller, done.name(), cancel_);
        if (expectedPages && pages != expectedPages) {
            return Problem{"l’assemblage a donné " +
                           (pages ? Counted(*pages, "page", "pages") : std::string("un nombre inconnu de pages")) +
                           " au lieu de " + std::to_string(*expectedPages)};
        }
        return done.MoveTo(target);
    }

    // The words that put the pages of print file `print` together from the
    // batches' filled files, by handle ("A=…", then "A1-3 B2"), in list
    // order; none when a batch left none or the words would be too long.
    std::optional<std::vector<std::string>> PagesOfPrint(const BatchedRows& batched, std::size_t print) const {
        const std::vector<std::size_t>& firsts = batched.firstRows;
        if (firsts.empty()) return std::nullopt;
        const auto handle = [](std::size_t batch) {
            std::string name;
            for (std::size_t n = batch + 1; n > 0; n = (n - 1) / 26)
                name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
            return name;
        };
        std::vector<std::string> words = {job_.formFiller};
        for (std::size_t b = 0; b < firsts.size(); ++b) words.push_back(handle(b) + "=" + batched.mergeParts[b]);
        words.push_back("cat");
        std::size_t batch = 0;
        std::size_t length = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (printOf_[i] != print) continue;
            while (batch + 1 < firsts.size() && firsts[batch + 1] <= i) ++batch;
            const std::size_t page = i - firsts[batch] + 1;
            std::string& last = words.back();
            // A row right after the last one taken, in the same batch, extends its range.
            const bool follows =
                words.size() > firsts.size() + 2 && i > 0 && printOf_[i - 1] == print && i - 1 >= firsts[batch];
            if (follows) {
                const std::size_t dash = last.find('-');
                last = last.substr(0, dash) + "-" + std::to_string(page);
            } else {
                words.push_back(handle(batch) + std::to_string(page));
            }
        }
        for (const std::string& word : words) length += 2 * word.size() + 3;
        if (length > kLongestMergeCommand) return std::nullopt;
        return words;
    }

    // Runs the form filler's `words` (their output left to add) into a
    // temporary of the print file `target`'s folder, which takes its name
    // once it holds `expectedPages`.
    Status MergePages(const std::string& target, std::vector<std::string> words, std::size_t expectedPages,
                      std::optional<std::size_t>& pages) {
        Temporary output(temporaries_.Next(FolderOf(target), ".pdf"));
        words.insert(words.end(), {"output", output.name()});
        const Status merged = RunExpecting(run_, words, output.name(), cancel_);
        if (merged.cancelled()) return Problem{"interrompu", ProblemCode::Cancelled};
        if (!merged.ok()) return Problem{NamedAs(merged.reason(), {output.name()}, target)};
        return NameMerged(output, target, expectedPages, pages);
    }

    static std::vector<std::vector<std::string>> Groups(const std::vector<std::string>& files) {
        // Room for the program, "cat output" and the output, quoted at worst.
        constexpr std::size_t kFixed = 2 * 260 + 32 + 2 * 260;
        std::vector<std::vector<std::string>> groups(1);
        std::size_t length = kFixed;
        for (const std::string& file : files) {
            const std::size_t quoted = 2 * file.size() + 3;  // every character escaped, quotes and a blank
            if (!groups.back().empty() &&
                (length + quoted > kLongestMergeCommand || groups.back().size() == kMostFilesPerMerge)) {
                groups.emplace_back();
                length = kFixed;
            }
            groups.back().push_back(file);
            length += quoted;
        }
        return groups;
    }

    template <typename Call>
    void Tell(const Call& call) {
        const std::lock_guard<std::mutex> lock(progressMutex_);
        call();
    }

    const ListJob& job_;
    const std::vector<ListRow>& rows_;
    const std::vector<ListRow>* making_;                        // the rows being made: all, or those not refused
    std::vector<std::pair<std::size_t, std::string>> refused_;  // rows the form cannot print, and why
    const std::vector<std::size_t>* keptIndex_ = nullptr;       // when some are: each made row's place in rows_
    std::optional<std::string> rewrittenForm_;                  // the form as the form filler rewrote it, if it did
    const ToolRunner& run_;
    const std::atomic<bool>& cancel_;
    ListProgress& progress_;
    TimeSource now_;
    const RandomSource& random_;
    std::int64_t runTime_ = 0;  // when the run began: its numbers' and register's date
    std::optional<NumberPattern> numbers_;
    std::optional<QrPattern> qr_;
    std::optional<QrPlace> qrPlace_;
    std::vector<std::string> qrDrawings_;  // each row's QR code, of the rows being made, of a run that draws them
    std::vector<ListRow> marked_;          // the rows with their number and code, of a run that gives them
    std::vector<RegisterLine> register_;   // the output folder's register, as last read
    std::vector<RegisterLine> planned_;    // the lines reserved for the rows
    FieldTable fields_ = CertificateFieldTable();
    std::optional<NamePattern> fileNames_;
    std::optional<NamePattern> printName_;  // of print files by column
    std::vector<std::string> subfolders_;   // of the output folder, that the certificates go to
    std::vector<std::string> prints_;       // the print files' names, as their pattern fills them
    std::vector<std::size_t> printOf_;      // each row's print file
    // Where each print file is written: its name (the pattern's, or the next
    // free one), the file of the user's it keeps, the record that names it.
    struct RecordedName {
        std::string folder;  // whose record names it
        std::string name;    // in that folder
    };
    std::vector<std::string> printNames_;
    std::vector<std::string> printKept_;
    std::vector<RecordedName> printRecords_;
    std::vector<char> printMade_;            // by print file, set from several threads
    std::vector<std::string> printFolders_;  // the folders of the print files besides the output folder
    std::vector<std::string> notices_;
    std::vector<RowOutcome>* outcomes_ = nullptr;
    std::atomic<std::size_t> next_{0};
    std::mutex progressMutex_;
    TemporaryNames temporaries_;
    std::unordered_set<std::string> recorded_;  // the output folder's record, as last read
};

}  // namespace

ListResult MakeCertificates(const ListJob& job, const std::vector<ListRow>& rows, const ToolRunner& run,
                            const std::atomic<bool>& cancel, ListProgress& progress, TimeSource now,
                            const RandomSource& random) {
    return Engine(job, rows, run, cancel, progress, now, random).Run();
}

}  // namespace tamsel
