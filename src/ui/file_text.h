#pragma once

#include <QString>

#include <string>

namespace taon {

// Names and texts from files as the window shows them: UTF-8, or Latin-1 when the bytes are not
// valid UTF-8, so that nothing is refused.
QString TextFromFile(const std::string& bytes);

// A file name typed or chosen in the window as the bytes the file system takes.
std::string FileNameBytes(const QString& name);

} // namespace taon
