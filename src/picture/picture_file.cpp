/*
 * Scales an image, encodes it as PNG in memory and hands the finished bytes to the atomic file
 * writer. An encoding failure therefore throws before the target file is touched.
 */
#include "picture/picture_file.h"

#include <QBuffer>

#include "documents/atomic_file.h"
#include "documents/quoted_name.h"
#include "model/errors.h"

namespace taon {

std::string PngBytes(const QImage& picture, int scale)
{
    const QImage scaled =
        scale == 1 ? picture : picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.save(&buffer, "PNG"))
        throw TaonError("The picture could not be encoded as PNG.");
    return bytes.toStdString();
}

void WritePng(const std::string& name, const QImage& picture, int scale, PipeWrites pipe)
{
    // Tested before encoding so that the error can name the file and the cause.
    if (picture.isNull())
        throw TaonError("There is no picture to write to " + QuotedName(name) + ": the picture area is empty.");
    WriteFileAtomically(name, PngBytes(picture, scale), pipe);
}

} // namespace taon
