#pragma once
// A path as the core takes it, from a path as Qt shows it, and back: wide characters on
// Windows, the file system's bytes elsewhere (names that are not UTF-8 keep their bytes).

#include <QFile>
#include <QString>

#include <filesystem>

inline std::filesystem::path toNativePath(const QString &path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

inline QString fromNativePath(const std::filesystem::path &path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}
