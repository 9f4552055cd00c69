/*
 * Keeps a process-wide map from file numbers to open descriptors and does line, text and byte
 * input and output on them. Open validates the number, opens the path and enters the file in the
 * map; the reading and printing functions look it up there, and Close takes it out. Printing goes
 * straight to the system through writeAll, while reading goes through a buffer in the file's entry
 * that fill renews. Failures leave as numbered errors through Raise.
 */
#include "vb/NumberedFiles.h"

#include "vb/CodePage.h"
#include "vb/RuntimeError.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

constexpr int kFirstNumber = 1;
constexpr int kLastNumber = 511;
constexpr qsizetype kReadChunk = 64 * 1024;

// Owns its descriptor: destroying the entry closes it unless fd has been set to -1. The unread
// bytes are those of buffer from position up to its size.
struct OpenFile {
    int fd = -1;
    FileMode mode = FileMode::Input;
    // Input: bytes read from the system and not yet handed out, from `position` on.
    QByteArray buffer;
    qsizetype position = 0;
    bool atEnd = false;

    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The process's table of open files.
std::map<int, std::unique_ptr<OpenFile>>& table()
{
    // The entries sit behind unique_ptr, so a reference from fileOf stays valid while other
    // numbers are opened or closed, until its own number is closed.
    static std::map<int, std::unique_ptr<OpenFile>> files;
    return files;
}

OpenFile& fileOf(int number)
{
    const auto it = table().find(number);
    if (it == table().end())
        Raise(errBadFileNameOrNumber);
    return *it->second;
}

int openErrorNumber(int error, FileMode mode, const QString& path)
{
    switch (error) {
    case ENOENT: {
        // A missing file to read, or the folder the file should go in is missing.
        if (mode == FileMode::Input) {
            // The folder part keeps its slash: "a/b.txt" gives "a/", and a bare "b.txt" gives an
            // empty string, meaning the current folder, so the file itself is what is missing.
            const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
            if (folder.isEmpty() || QFile::exists(folder))
                return errFileNotFound;
        }
        return errPathNotFound;
    }
    case ENOTDIR:
        return errPathNotFound;
    case EMFILE:
    case ENFILE:
        return errTooManyFiles;
    // A symbolic link refused by O_NOFOLLOW (ELOOP) ends here too, as does a lack of permission.
    default:
        return errPathFileAccess;
    }
}

void writeAll(OpenFile& file, const QByteArray& bytes)
{
    if (file.mode == FileMode::Input)
        Raise(errBadFileMode);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // The system may accept only part of the bytes, so the loop goes on from the first one not
    // taken. An interrupted call is repeated with nothing counted.
    while (left > 0) {
        const ssize_t n = ::write(file.fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Raise(errno == ENOSPC || errno == EDQUOT ? errDiskFull : errDeviceIO);
        }
        data += n;
        left -= n;
    }
}

// Makes at least one unread byte available; false at the end of the file.
bool fill(OpenFile& file)
{
    // Nothing is read while unread bytes remain, because the read below overwrites the buffer from
    // its start. Callers must therefore take file.position and data pointers afresh after a call
    // that may refill.
    if (file.position < file.buffer.size())
        return true;
    if (file.atEnd)
        return false;
    file.buffer.resize(kReadChunk);
    file.position = 0;
    for (;;) {
        const ssize_t n = ::read(file.fd, file.buffer.data(), size_t(kReadChunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The buffer was enlarged before the read; emptying it keeps those unfilled bytes from
            // being handed out by a later call.
            file.buffer.clear();
            Raise(errDeviceIO);
        }
        file.buffer.resize(n);
        // Remembering the end means later calls answer false without asking the system again, even
        // if the file has grown since.
        if (n == 0)
            file.atEnd = true;
        return n > 0;
    }
}

OpenFile& readable(int number)
{
    OpenFile& file = fileOf(number);
    if (file.mode != FileMode::Input)
        Raise(errBadFileMode);
    return file;
}

} // namespace

int FreeFile()
{
    // The number is not reserved: two calls with no Open between them return the same one.
    for (int n = kFirstNumber; n <= kLastNumber; ++n)
        if (!table().count(n))
            return n;
    Raise(errTooManyFiles);
}

void Open(const QString& path, FileMode mode, int number)
{
    // Both number checks come before the system call because Output empties an existing file as it
    // opens; a refused number must leave the file untouched.
    if (number < kFirstNumber || number > kLastNumber)
        Raise(errBadFileNameOrNumber);
    if (table().count(number))
        Raise(errFileAlreadyOpen);
    QString native = path;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (native.isEmpty())
        Raise(errBadFileNameOrNumber);

    int flags = O_CLOEXEC | O_NOFOLLOW;
    switch (mode) {
    case FileMode::Input:
        flags |= O_RDONLY;
        break;
    case FileMode::Output:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case FileMode::Append:
        // With O_APPEND the system places each write at the current end, even if another process
        // has added bytes meanwhile.
        flags |= O_WRONLY | O_CREAT | O_APPEND;
        break;
    }
    const QByteArray name = QFile::encodeName(native);
    int fd;
    do
        fd = ::open(name.constData(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        Raise(openErrorNumber(errno, mode, native));

    // A folder opens for reading; it is no file.
    struct stat st {};
    // No OpenFile owns the descriptor yet, so it has to be closed by hand before raising.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Raise(errPathFileAccess);
    }
    auto file = std::make_unique<OpenFile>();
    file->fd = fd;
    file->mode = mode;
    table().emplace(number, std::move(file));
}

void Close(int number)
{
    const auto it = table().find(number);
    if (it == table().end())
        Raise(errBadFileNameOrNumber);
    const int fd = it->second->fd;
    // Clearing fd stops the entry's destructor from closing the descriptor as well; a second close
    // could hit an unrelated file that had since been given the same descriptor.
    it->second->fd = -1;
    table().erase(it);
    // Every byte was written when it was printed: a failed close loses nothing of ours.
    ::close(fd);
}

bool IsOpen(int number)
{
    return table().count(number) != 0;
}

void PrintLine(int number, const QString& text)
{
    OpenFile& file = fileOf(number);
    QByteArray bytes = CodePage::ToWindows1252(text);
    // The line end joins the text first, so both go to writeAll as one block.
    bytes.append("\r\n", 2);
    writeAll(file, bytes);
}

void PrintText(int number, const QString& text)
{
    OpenFile& file = fileOf(number);
    writeAll(file, CodePage::ToWindows1252(text));
}

void PrintBytes(int number, const QByteArray& bytes)
{
    writeAll(fileOf(number), bytes);
}

QByteArray InputBytes(int number, qsizetype count)
{
    OpenFile& file = readable(number);
    QByteArray bytes;
    // A request larger than the buffer is put together over several refills; a count of zero or
    // less returns an empty array without reading.
    while (bytes.size() < count && fill(file)) {
        const qsizetype n = std::min(count - bytes.size(), file.buffer.size() - file.position);
        bytes.append(file.buffer.constData() + file.position, n);
        file.position += n;
    }
    return bytes;
}

QString LineInput(int number)
{
    OpenFile& file = readable(number);
    if (!fill(file))
        Raise(errInputPastEnd);
    QByteArray line;
    for (;;) {
        const char* begin = file.buffer.constData() + file.position;
        const char* end = file.buffer.constData() + file.buffer.size();
        const char* p = begin;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        line.append(begin, p - begin);
        file.position += p - begin;
        if (p < end) {
            const char ending = *p;
            // Looking past a CR may refill the buffer, which resets position to 0, so the CR is
            // counted as consumed beforehand.
            ++file.position;
            // CR LF is one line end, even when the LF comes in the next chunk.
            if (ending == '\r' && fill(file) && file.buffer.at(file.position) == '\n')
                ++file.position;
            break;
        }
        // A last line with no line end is still returned; the next call then raises
        // errInputPastEnd.
        if (!fill(file))
            break;
    }
    return CodePage::FromWindows1252(line);
}

bool Eof(int number)
{
    // May read a chunk ahead, but the bytes stay in the buffer for the next read. A file open for
    // writing raises errBadFileMode.
    return !fill(readable(number));
}

} // namespace vb
