#pragma once

#include <string>

#include <QString>

// The core keeps file names and file contents as bytes; the widgets show QString.

// A file name as the system spells it, and back.
QString FileNameText(const std::string& name);
std::string FileNameBytes(const QString& name);

// Text read from a file: UTF-8, or Latin-1 when the bytes are not valid UTF-8, so nothing is refused.
QString DecodeFileText(const std::string& bytes);
// Text to be written to a file, as UTF-8.
std::string EncodeFileText(const QString& text);
