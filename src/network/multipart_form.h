#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A multipart/form-data upload: text fields and files, in the order they were added.
// The file's bytes are read when the form is built, so a file that cannot be read is known
// before anything is shown or sent.
struct MultipartForm
{
    struct Field
    {
        QString name;
        QString value;
    };
    struct File
    {
        QString name;
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };

    QList<Field> fields;
    QList<File> files;

    MultipartForm &addField(const QString &name, const QString &value);
    MultipartForm &addField(const QString &name, qint64 value);
    MultipartForm &addFile(File file);

    // The file at `path` as part `name`, named after the last component of the path;
    // nothing when the file cannot be read.
    static std::optional<File> fileFromPath(const QString &name, const QString &path);
};
