#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/document_commands.h"
#include "ui/error_report.h"
#include "fake_dialogs.h"

namespace taon {

// Stands in for the main window: records which of its parts the commands refreshed. Its memo
// tells the commands of every change the user types, as the window's does; a loaded commentary is
// no such change.
class FakeWindow final : public DocumentWindow {
public:
    QString memo = QStringLiteral("No Comment");
    DocumentCommands* commands = nullptr;
    std::vector<std::string> calls;

    QWidget* DialogParent() override { return nullptr; }
    void ShowFileName() override { calls.push_back("ShowFileName"); }
    void EnableGoAndNull() override { calls.push_back("EnableGoAndNull"); }
    void ShowTimeCount() override { calls.push_back("ShowTimeCount"); }
    void ShowDt() override { calls.push_back("ShowDt"); }
    void DrawTaons() override { calls.push_back("DrawTaons"); }
    void ShowListing() override { calls.push_back("ShowListing"); }
    void ShowVelocitiesNulled() override { calls.push_back("ShowVelocitiesNulled"); }
    QString CommentText() const override { return memo; }
    void ShowCommentary(const QString& text) override
    {
        calls.push_back("ShowCommentary");
        memo = text;
    }
    // The user types into the memo.
    void TypeComment(const QString& text)
    {
        memo = text;
        commands->CommentChange();
    }

    bool Called(const std::string& name) const
    {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }
};

inline std::string FileBytes(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void PutFileBytes(const std::string& name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

// Syncs the working copies of every slot; returns the picture points that leaves.
inline PicturePoints SyncedPoints(TaonState& state)
{
    PicturePoints points;
    SyncCopies(state, points, SyncScope::AllSlots);
    return points;
}

// The state as start-up leaves it, with one taon in slot 2 and a remembered value in absent slot 5.
inline TaonState StartedState()
{
    TaonState state;
    state.Count = MaxTaons;
    state.Dt = 0.0001L;
    state.AnnDistance = 0.01L;
    state.A[2] = 5;
    state.B[2] = 1.5L;
    state.X[2] = 0.212L;
    state.Y[2] = -3;
    state.Z[2] = 1e-5L;
    state.V[2] = 0.5L;
    state.U[2] = -0.25L;
    state.W[2] = 2;
    state.Present[2] = 1;
    state.X[5] = 7;
    state.V[5] = 9;
    SyncedPoints(state);
    return state;
}

// The session as start-up leaves it: idle, the spiral its figure.
inline SessionState StartedSession()
{
    SessionState session;
    session.FigureKind = 1;
    session.Idle = true;
    return session;
}

// A temporary folder for taon files and the start file, and the window's collaborators.
class DocumentsFixture : public testing::Test {
protected:
    QTemporaryDir folder;
    FakeDialogs dialogs;
    ErrorReport errors{dialogs, nullptr};
    FakeWindow window;
    TaonState state = StartedState();
    PicturePoints points = SyncedPoints(state);
    SessionState session = StartedSession();
    TaonFileRecord record{};

    std::string Path(const std::string& name) const
    {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    QString PathText(const std::string& name) const { return QString::fromStdString(Path(name)); }
    std::string StartFile() const { return Path("Start.048"); }
};

} // namespace taon
