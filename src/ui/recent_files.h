#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QMenu;

namespace taon {

class TaonDocument;

// File > Open Recent: the last eight taon files the window remembered (opened, or saved under a
// new name), newest first, kept in a settings file beside the start file. A file that no longer
// exists stays in the list, greyed. Windows of several processes share the file: each change
// reads it afresh, merges and writes it back under a lock, so none drops another's entries.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int Kept = 8;

    // openFile opens a chosen entry as Open does.
    RecentFiles(TaonDocument& document, QMenu* fileMenu, const QString& configFolder,
                std::function<void(const std::string&)> openFile, QObject* parent);

    QMenu* Menu() const { return menu_; }
    QStringList Files() const;
    // Puts the file the start file names first, once a command may have changed it.
    void NoteRememberedFile();
    // Shows the list as it is now; runs each time the menu opens.
    void Refresh();

private:
    TaonDocument& document_;
    std::function<void(const std::string&)> openFile_;
    QMenu* menu_;
    QString settingsFile_;
};

} // namespace taon
