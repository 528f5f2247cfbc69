/*
 * Converts between the core's bytes and the widgets' strings, with the system's encoding for names
 * and UTF-8 for contents.
 */
#include "ui/file_texts.h"

#include <QFile>
#include <QStringDecoder>

QString FileNameText(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

std::string FileNameBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }

QString DecodeFileText(const std::string& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // A lone byte E9 is invalid UTF-8, so it is read as Latin-1 "é".
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string EncodeFileText(const QString& text) { return text.toUtf8().toStdString(); }
