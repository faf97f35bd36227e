#include "results/ExportFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "results/DurableWrite.h"

namespace qrt {

namespace {

namespace fs = std::filesystem;

std::string TwoDigits(int v) {
    std::string text = std::to_string(v < 0 ? 0 : v);
    return text.size() < 2 ? "0" + text : text;
}

constexpr std::string_view kNotSaved = "\n\nDas Ergebnis wurde NICHT gespeichert.";

AppendOutcome FolderFailure(const fs::path& folder, int error) {
    return {false, "Der Ordner für die Export-Datei konnte nicht angelegt werden:\n" + folder.string() +
                       "\n" + WriteFailureReason(error) + std::string(kNotSaved)};
}

AppendOutcome FileFailure(const std::string& path, std::string_view reason) {
    return {false, "Die Export-Datei konnte nicht geschrieben werden:\n" + path + "\n" + std::string(reason) +
                       std::string(kNotSaved)};
}

AppendOutcome FileFailure(const std::string& path, int error) {
    return FileFailure(path, WriteFailureReason(error));
}

} // namespace

std::string ExportFileNameFor(const LocalDateTime& date) {
    std::string year = std::to_string(date.Year < 0 ? 0 : date.Year);
    if (year.size() < 4)
        year.insert(0, 4 - year.size(), '0');
    return "QRT701-" + TwoDigits(date.Day) + "-" + TwoDigits(date.Month) + "-" + year + "-01.txt";
}

std::string DefaultExportFolder(std::string_view documentsFolder) {
    return JoinExportPath(documentsFolder, kExportSubfolder);
}

std::string JoinExportPath(std::string_view folder, std::string_view fileName) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path.push_back('/');
    path += fileName;
    return path;
}

AppendOutcome AppendExportRecord(const std::string& path, std::string_view header, std::string_view record) {
    if (path.empty())
        return {false, "Es ist keine Export-Datei gewählt." + std::string(kNotSaved)};

    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        if (fs::exists(folder, ec))
            return FolderFailure(folder, EEXIST); // a file holds the folder's name
        // The whole path: on a system without a documents folder yet the default export folder
        // would otherwise never be made, and no result could be saved.
        if (!fs::create_directories(folder, ec) && !fs::is_directory(folder, ec))
            return FolderFailure(folder, ec ? ec.value() : ENOTDIR);
    }

    // O_EXCL tells whether this call created the file, which decides the header. O_NONBLOCK: a pipe
    // at the path must not hold the writer (and the program's end behind it) until a reader comes;
    // on a regular file it changes nothing.
    bool created = true;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd < 0)
        return FileFailure(path, errno);

    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        const int error = errno;
        ::close(fd);
        if (created)
            ::unlink(path.c_str());
        return FileFailure(path, error);
    }
    if (!S_ISREG(before.st_mode)) {
        // A pipe with a reader, a device or the like: no export file, and nothing is written to it.
        ::close(fd);
        return FileFailure(path, kNotARegularFile);
    }

    std::string bytes;
    if (created) {
        bytes.append(header);
        bytes.append("\r\n");
    }
    bytes.append(record);

    // Once fsync has succeeded the record is on the disk; a late error of close changes nothing.
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int error = ok ? 0 : errno;
    if (!ok && !created && ::ftruncate(fd, before.st_size) == 0)
        ::fsync(fd);
    ::close(fd);
    if (!ok) {
        if (created)
            ::unlink(path.c_str());
        return FileFailure(path, error);
    }
    if (created)
        SyncFolder(folder);
    return {true, {}};
}

} // namespace qrt
