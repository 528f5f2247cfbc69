/*
 * Converts file bytes to window text and window file names to bytes.
 */
#include "ui/file_text.h"

#include <QFile>
#include <QStringDecoder>

namespace taon {

QString TextFromFile(const std::string& bytes)
{
    // Stateless makes a sequence cut off at the end an error, which leads to Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (utf8.hasError())
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return text;
}

std::string FileNameBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }

} // namespace taon
