// The window's save commands under a failing disk: the general error report shows the system's
// reason, the old file keeps every byte, no temporary file stays, and the command stops at the
// failing step.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "documents/taon_file.h"
#include "document_commands_fixture.h"
#include "file_size_limit.h"
#include "ui/taon_editor.h"

namespace taon {

namespace {

// Drives the document commands with files that cannot be written, answering their dialogs from
// prepared lists and collecting the error reports. SetUp() places a taon file, a commentary and a
// start file and notes the folder's entries. After a command has failed, ExpectReportedAndWhole()
// compares all of them with that state.
class WindowDiskFault : public DocumentsFixture {
protected:
    void SetUp() override
    {
        session.FileName = Path("ring.tao");
        PutFileBytes(Path("ring.tao"), oldBytes);
        PutFileBytes(Path("ring.txt"), oldBytes);
        PutFileBytes(StartFile(), "remembered.tao");
        // Taken after all three files are placed, so that any later difference comes from the
        // command.
        before = Entries();
    }

    QStringList Entries() const { return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    void ExpectReportedAndWhole(const char* reason)
    {
        // Exactly one report means that the command stopped at its first failure. The assertion
        // also guards errors[0] below.
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_TRUE(dialogs.errors[0].contains(QString::fromLatin1(reason))) << dialogs.errors[0].toStdString();
        EXPECT_EQ(FileBytes(Path("ring.tao")), oldBytes);
        EXPECT_EQ(FileBytes(Path("ring.txt")), oldBytes);
        EXPECT_EQ(FileBytes(StartFile()), "remembered.tao");
        EXPECT_EQ(Entries(), before) << "a temporary file stayed behind";
    }

    const std::string oldBytes = "the file as it was";
    QStringList before;
    DocumentCommands commands{document, dialogs, errors, window.Views(), StartFile()};
};

TEST_F(WindowDiskFault, SaveKeepsTheOldFile)
{
    // Only the command runs under the limit; the old files were placed before it.
    WithFileSizeLimit([&] { commands.Save(); });
    ExpectReportedAndWhole("File too large");
}

TEST_F(WindowDiskFault, SaveAsAndTheVelocityResetKeepTheOldFileAndTheStartFile)
{
    for (const auto& command : {std::function<void()>([&] { commands.SaveAs(); }),
                                std::function<void()>([&] { commands.NullVelocities(); })}) {
        // The second command must start with no reports, since the check expects exactly one.
        dialogs.errors.clear();
        // Both commands ask for a file name and then whether to replace the existing file.
        dialogs.saveAnswers = {PathText("ring.tao")};
        dialogs.yesNoAnswers = {UserDialogs::Answer::Yes}; // replace it
        WithFileSizeLimit(command);
        ExpectReportedAndWhole("File too large");
        // The name is remembered only after the taon file is written.
        EXPECT_EQ(session.StartName, ""); // not reached
    }
}

TEST_F(WindowDiskFault, EditorOkKeepsTheOldFile)
{
    TaonEditor editor(state, points, session, commands, dialogs, ',');
    dialogs.saveAnswers = {PathText("ring.tao")};
    dialogs.yesNoAnswers = {UserDialogs::Answer::Yes}; // replace it
    editor.show();
    // click() runs the button's handler before it returns, so the save happens while the limit is
    // in force.
    WithFileSizeLimit([&] { editor.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click(); });
    ExpectReportedAndWhole("File too large");
    // The editor closes as accepted even though the file was not saved.
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

TEST_F(WindowDiskFault, CommentaryKeepsTheOldFile)
{
    // Set before the typing, so that the window works with this fixture's commands.
    window.commands = &commands;
    window.TypeComment(QString(500, QLatin1Char('c')));
    dialogs.yesNoAnswers = {UserDialogs::Answer::Yes};
    WithFileSizeLimit([&] { commands.OfferToSaveOnLeavingMemo(); });
    ExpectReportedAndWhole("File too large");
    // The comment no longer counts as changed, even after the failed write.
    EXPECT_FALSE(commands.CommentChanged());
}

TEST_F(WindowDiskFault, SavingIntoAFolderThatIsGoneCreatesNothing)
{
    session.FileName = Path("gone/ring.tao");
    commands.Save();
    dialogs.saveAnswers = {PathText("gone/other.tao")};
    commands.SaveAs();
    // One report from each command: the failed Save does not keep SaveAs from trying.
    ASSERT_EQ(dialogs.errors.size(), 2u);
    for (const QString& error : dialogs.errors)
        EXPECT_TRUE(error.contains(QStringLiteral("No such file or directory"))) << error.toStdString();
    // The folder "gone" must not have been created either.
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(FileBytes(StartFile()), "remembered.tao");
}

// The taon file is written, then the start file fails: the file stays written and the new name
// is the remembered one in memory, as the command had got that far.
TEST_F(WindowDiskFault, SaveAsWhoseStartFileFailsKeepsTheWrittenFile)
{
    // Works on the same document; only the start file's folder is missing, so the taon file itself
    // can be written.
    DocumentCommands lost(document, dialogs, errors, window.Views(), Path("gone/Start.048"));
    // new.tao does not exist yet, so no answer about replacing it is prepared.
    dialogs.saveAnswers = {PathText("new.tao")};
    lost.SaveAs();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("Start.048")));
    EXPECT_EQ(FileBytes(Path("new.tao")).size(), TaonRecordSize);
    EXPECT_EQ(session.StartName, Path("new.tao"));
}

} // namespace

} // namespace taon
