// The list window's rows: a list's bad rows among its rows, edits, ticks and
// what the status column says.

#include "list/list_table.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

using Status = TableRow::Status;
using namespace std::string_literals;

TEST(TableRows, KeepTheFileOrderWithBadRowsUntickedAmongThem) {
    const std::vector<TableRow> rows =
        TableRowsOf(ReadList("Nom;Prénom\nA;" + std::string(1001, 'x') + "\nDupont;Jean\n\"Martin\n").value());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 2u);
    EXPECT_EQ(rows[0].status, Status::Unreadable);
    EXPECT_FALSE(rows[0].ticked);
    EXPECT_EQ(StatusText(rows[0]), "Ligne illisible : une cellule dépasse 1 000 caractères");
    EXPECT_EQ(rows[1].line, 3u);
    EXPECT_EQ(CellIn(rows[1].cells, kFamilyColumn), "Dupont");
    EXPECT_TRUE(rows[1].ticked);
    EXPECT_EQ(rows[2].line, 4u);
    EXPECT_EQ(rows[2].status, Status::Unreadable);
}

TEST(TableRows, AnEditedRowWaitsAgainAndAnUnreadableOneBecomesARow) {
    TableRow unreadable{3, {}, false, Status::Unreadable, "un guillemet ouvert n’est jamais fermé"};
    EXPECT_FALSE(WillBeMade(unreadable));
    // One edit does three things to an unreadable row: it sets the status to Waiting, puts the
    // tick back and clears the problem. Without the tick, WillBeMade would still refuse the
    // repaired row.
    EditCell(unreadable, kFamilyColumn, "Martin");
    EXPECT_EQ(unreadable.status, Status::Waiting);
    EXPECT_TRUE(unreadable.ticked);
    EXPECT_TRUE(unreadable.problem.empty());
    EXPECT_TRUE(WillBeMade(unreadable));

    TableRow made{2, {{kFamilyColumn, "Dupont"}, {kFirstColumn, "Jean"}}, true, Status::Made, ""};
    EditCell(made, kFirstColumn, "Jean");
    EXPECT_EQ(made.status, Status::Made);  // a cell passed through, not changed
    EditCell(made, kFirstColumn, "Jeanne");
    EXPECT_EQ(CellIn(made.cells, kFirstColumn), "Jeanne");
    EXPECT_EQ(made.status, Status::Waiting);

    // This row was unticked while it was already Waiting, unlike the unreadable one above, so the
    // edit must not tick it.
    TableRow unticked{4, {{kFamilyColumn, "Durand"}}, false, Status::Waiting, ""};
    EditCell(unticked, kFirstColumn, "Luc");
    EXPECT_FALSE(unticked.ticked);  // the user's untick stands
}

TEST(TableRows, StatusFollowsTheEngineOutcome) {
    struct Case {
        RowOutcome outcome;
        const char* status;
    };
    const Case cases[] = {
        {{RowOutcome::State::Made, "a.pdf", ""}, "Fait"},
        {{RowOutcome::State::Failed, "a.pdf", "Error: bad form\nat line 2"}, "Échec : Error: bad form …"},
        {{RowOutcome::State::Failed, "a.pdf", "no file"}, "Échec : no file"},
        {{RowOutcome::State::Cancelled, "a.pdf", ""}, "Annulé"},
        {{RowOutcome::State::NotStarted, "a.pdf", ""}, "Annulé"}};
    for (const Case& c : cases) {
        TableRow row{2, {{kFamilyColumn, "Dupont"}, {kFirstColumn, "Jean"}}, true, Status::Running, ""};
        EXPECT_EQ(StatusText(row), "En cours…");
        ApplyOutcome(row, c.outcome);
        EXPECT_EQ(StatusText(row), c.status);
        // The row keeps the whole problem, second line included, since ProblemReport needs what
        // the status text cuts off.
        EXPECT_EQ(row.problem, c.outcome.state == RowOutcome::State::Failed ? c.outcome.problem : "");
    }
}

TEST(TableRows, AProblemIsReportedWholeWithItsLineAndName) {
    const TableRow failed{0,
                          {{kFamilyColumn, "Martin"}, {kFirstColumn, "Paul"}},
                          true,
                          Status::Failed,
                          "Error: no such field\nat line 3"};
    EXPECT_EQ(ProblemReport(failed, 2), "Ligne 3, Martin Paul :\nError: no such field\nat line 3");
    // A row with a line of its own is reported by it, 7 here, whatever index is passed. Its cells
    // are empty, so no name follows the number.
    const TableRow unreadable{
        7, {{kFamilyColumn, ""}, {kFirstColumn, ""}}, false, Status::Unreadable, "la ligne contient un caractère nul"};
    EXPECT_EQ(ProblemReport(unreadable, 0), "Ligne 7 illisible : la ligne contient un caractère nul.");
    EXPECT_EQ(ProblemReport({2, {{kFamilyColumn, "Dupont"}, {kFirstColumn, "Jean"}}, true, Status::Made, ""}, 0), "");
}

}  // namespace
}  // namespace tamsel
