// The file names a list window shows before a run: the engine's names for
// the rows it will make, kept right edit by edit.

#include "list/planned_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "list/certificate_names.h"

namespace tamsel {
namespace {

using Status = TableRow::Status;

// What the engine hands out over the rows a run takes, in table order, by
// `pattern`: each row's stem, the folders spelled as their first rows spell
// them, then the names handed out.
std::vector<std::string> EngineNames(const std::vector<TableRow>& rows, const NamePattern& pattern) {
    // Holds the table index of each stem, since rows that will not be made have no stem and the
    // two lists would otherwise fall out of step.
    std::vector<std::size_t> made;
    std::vector<std::string> stems;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!WillBeMade(rows[i])) continue;
        made.push_back(i);
        // The index goes along for rows that have no line in a file, whose number comes from their
        // place in the table.
        stems.push_back(pattern.Stem(ToListRow(rows[i], i)));
    }
    // Must come before the names are handed out: a folder spelled otherwise would put a different
    // name in the window than on the disk.
    SpellFoldersAlike(stems);
    std::vector<std::string> names(rows.size());
    CertificateNames engine;
    for (std::size_t i = 0; i < made.size(); ++i) names[made[i]] = engine.AssignStem(stems[i]);
    return names;
}

// A row pasted or typed: no line of a file.
TableRow Pasted(const char* familyName, const char* firstName) {
    TableRow row;
    row.cells = {{kFamilyColumn, familyName}, {kFirstColumn, firstName}};
    return row;
}

std::vector<std::string> Shown(const PlannedNames& planned, std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back(planned[i]);
    return names;
}

TEST(PlannedNames, OnlyTickedNamedRowsGetAFileNameAsTheEngineWillGiveIt) {
    // Names are compared without regard to case but keep their own: "DUPONT JEAN" becomes the
    // second copy, and the Dupont Jean further down the third. Rows already made or failed still
    // count, as a new run takes them again. The unticked row, the blank one and the unreadable
    // one, ticked as it is, get no name and use up no number.
    const std::vector<TableRow> rows = {
        {2, {{kFamilyColumn, "Dupont"}, {kFirstColumn, "Jean"}}, true, Status::Waiting, ""},
        {3, {{kFamilyColumn, "DUPONT"}, {kFirstColumn, "JEAN"}}, true, Status::Made, ""},
        {4, {{kFamilyColumn, "Martin"}, {kFirstColumn, "Paul"}}, false, Status::Waiting, ""},
        {5, {{kFamilyColumn, "  "}, {kFirstColumn, "\t"}}, true, Status::Waiting, ""},
        {0, {{kFamilyColumn, ""}, {kFirstColumn, "Zoé"}}, true, Status::Waiting, ""},
        {6, {{kFamilyColumn, "Dupont"}, {kFirstColumn, "Jean"}}, true, Status::Failed, "x"},
        {0, {{kFamilyColumn, "A/B"}, {kFirstColumn, ""}}, true, Status::Waiting, ""},
        {0, {{kFamilyColumn, "…"}, {kFirstColumn, ""}}, true, Status::Unreadable, "x"}};
    PlannedNames planned;
    planned.Reset(rows);
    EXPECT_EQ(Shown(planned, rows.size()), (std::vector<std::string>{"Dupont Jean.pdf", "DUPONT JEAN (2).pdf", "", "",
                                                                     "Zoé.pdf", "Dupont Jean (3).pdf", "A_B.pdf", ""}));
}

// Edits made one after the other to a table named by a pattern: after each,
// every row shows the engine's name, and the rows said to be renamed hold
// every row whose name changed. A step after one that failed is skipped: it
// would edit a table the steps were not written for.
class EditSequence : public testing::Test {
protected:
    // Called while the table is still empty: it gives the new pattern to both sides of the
    // comparison but leaves `before` as it was.
    void Use(const char* pattern, const std::vector<std::string>& columns) {
        pattern_ = NamePattern::Read(pattern, columns).value();
        planned.SetPattern(rows, pattern_, [](const std::vector<std::string>&) { return NameIsUnavailable(); });
    }

    void Check(const char* step, const RenamedRows& renamed) {
        const std::vector<std::string> expected = EngineNames(rows, pattern_);
        ASSERT_EQ(Shown(planned, rows.size()), expected) << step;
        for (std::size_t i = 0; i < before.size() && i < expected.size(); ++i) {
            if (before[i] == expected[i]) continue;
            ASSERT_TRUE(renamed && renamed->first <= i && i <= renamed->second) << step << ": row " << i;
        }
        before = expected;
    }
    void Append(const char* step, std::vector<TableRow> more) {
        if (HasFatalFailure()) return;
        rows.insert(rows.end(), more.begin(), more.end());
        before.resize(rows.size());
        Check(step, planned.RowsAppended(rows));
    }
    void Change(const char* step, std::vector<std::size_t> indices, const std::function<void()>& edit) {
        if (HasFatalFailure()) return;
        edit();
        Check(step, planned.RowsChanged(rows, indices));
    }
    void Remove(const char* step, std::vector<std::size_t> removed) {
        if (HasFatalFailure()) return;
        std::vector<TableRow> kept;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (std::find(removed.begin(), removed.end(), i) == removed.end()) kept.push_back(rows[i]);
        }
        rows = kept;
        planned.RowsRemoved(rows, removed);
        before = EngineNames(rows, pattern_);
        Check(step, std::nullopt);
    }

    std::vector<TableRow> rows;
    PlannedNames planned;
    std::vector<std::string> before;

private:
    // Starts as the default pattern, which PlannedNames also uses until SetPattern is called, so a
    // test may leave out Use.
    NamePattern pattern_ = NamePattern::Read(kDefaultFileNames, {}).value();
};

TEST_F(EditSequence, EveryEditIsNamedAsTheEngineWouldNameTheRows) {
    const auto append = [this](const char* step, std::vector<TableRow> more) { Append(step, std::move(more)); };
    const auto change = [this](const char* step, std::vector<std::size_t> indices, const std::function<void()>& edit) {
        Change(step, std::move(indices), edit);
    };
    const auto remove = [this](const char* step, std::vector<std::size_t> removed) { Remove(step, removed); };
    // The second row is itself called "Dupont Jean (2)", the name a copy of the first would get,
    // so later copies must pass over it. "diplome-4" is likewise the stem of a fourth row with
    // nothing left of its name.
    append("a pasted list",
           {Pasted("Dupont", "Jean"), Pasted("Dupont", "Jean (2)"), Pasted("DUPONT", "JEAN"), Pasted("...", ""),
            Pasted("Martin", ""), Pasted("Dupont", "Jean"), Pasted("diplome-4", "")});
    change("the first unticked", {0}, [&] { rows[0].ticked = false; });
    change("ticked again", {0}, [&] { rows[0].ticked = true; });
    // Row 4 now claims a numbered name by itself and stands before the last copy, in row 5, which
    // has to give way to it.
    change("renamed as a copy's name", {4}, [&] { EditCell(rows[4], kFamilyColumn, "Dupont Jean (3)"); });
    change("a copy's name renamed plain", {1}, [&] { EditCell(rows[1], kFirstColumn, "Jean"); });
    append("a typed row", {Pasted("", "")});
    change("its name typed", {7}, [&] { EditCell(rows[7], kFamilyColumn, "dupont jean"); });
    change("several unticked", {0, 2, 5}, [&] {
        for (const std::size_t i : {0u, 2u, 5u}) rows[i].ticked = false;
    });
    // Pasted rows are numbered by their place: the row at index 3 moves to index 1, so a name made
    // from its number changes from 4 to 2 although the row was not edited.
    remove("rows removed, the numbers of the rows after them move", {1, 2});
    // The table has six rows by now, so the fifty take indices 6 to 55. Row 20 is the fifteenth of
    // them, and unticking it renames the 35 copies behind it.
    append("more of one name", std::vector<TableRow>(50, Pasted("#N/A", "")));
    change("one of them unticked", {20}, [&] { rows[20].ticked = false; });
}

// Into a folder per class: a class typed in another case is the first's
// folder, until the first leaves it.
TEST_F(EditSequence, FoldersFollowTheirColumnAndTheirFirstRowsSpelling) {
    const auto inClass = [](const char* name, const char* classe) {
        TableRow row = Pasted(name, "");
        row.cells.emplace("Classe", classe);
        return row;
    };
    Use("{Classe}/{Nom}", {"Classe"});
    // The first row spells the folder, so "3b" becomes "3B" for rows 1 and 2, and the second
    // Dupont is numbered because it lands in the same folder. Petit has no class and so no folder.
    Append("a class list", {inClass("Dupont", "3B"), inClass("Martin", "3b"), inClass("Dupont", "3b"),
                            inClass("Petit", ""), inClass("Roux", "4A")});
    // One edit changes two folders. Row 0 stands before Roux, so "4A" becomes "4a" for him too,
    // while the rows left behind fall back to "3b", and the other Dupont no longer needs a number.
    Change("the first moved to another class", {0}, [&] { EditCell(rows[0], "Classe", "4a"); });
    Change("unticked, the folder takes the next spelling", {1}, [&] { rows[1].ticked = false; });
    Change("back in its class", {0}, [&] { EditCell(rows[0], "Classe", "3B"); });
    Remove("the first removed", {0});
    // The remaining Dupont spells the class "3b", so the new row goes into that folder despite its
    // own "3B" and is numbered there.
    Append("one more of the class", {inClass("Dupont", "3B")});
}

}  // namespace
}  // namespace tamsel
