/*
 * Builds an upload form by appending fields and files in call order. fileFromPath reads a whole
 * file into memory and works out its content type.
 */
#include "network/multipart_form.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

MultipartForm &MultipartForm::addField(const QString &name, const QString &value)
{
    fields.append({name, value});
    return *this;
}

MultipartForm &MultipartForm::addField(const QString &name, qint64 value)
{
    return addField(name, QString::number(value));
}

MultipartForm &MultipartForm::addFile(File file)
{
    files.append(std::move(file));
    return *this;
}

std::optional<MultipartForm::File> MultipartForm::fileFromPath(const QString &name, const QString &path)
{
    QFile file(path);
    // Empty paths, directories and files that cannot be opened all give nothing.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    File out;
    out.name = name;
    out.fileName = QFileInfo(path).fileName();
    out.data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // The type is guessed from both the file name and the bytes just read.
    out.contentType = QMimeDatabase().mimeTypeForFileNameAndData(path, out.data).name().toLatin1();
    return out;
}
