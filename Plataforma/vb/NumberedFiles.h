#pragma once
// VB's numbered files: one table of open files for the whole process, a file reached by its number
// (1 to 511) from any component. Texts are written and read in Windows-1252, one byte a character.
// A written line ends with CR LF; a read line ends at CR, LF or CR LF. Nothing written is held back
// in the process: every line is handed to the system as it is written, so another process reads it
// at once and a crash of the program leaves every line written before it.
// A symbolic link is not followed: opening one fails with error 75.
#include <QByteArray>
#include <QString>

namespace vb {

enum class FileMode {
    Input,  // reading; the file must exist (53)
    Output, // writing; created, or emptied when it exists
    Append, // writing after the last byte; created when missing
};

// The lowest number that is not open; error 67 when all are.
int FreeFile();
// Opens `path` ("\" read as "/") under `number`. Errors: 52 number out of range, 55 already open,
// 53 missing file to read, 76 missing folder, 75 any other refusal (a folder, no permission, a
// symbolic link).
void Open(const QString& path, FileMode mode, int number);
// Closes the number; error 52 when it is not open.
void Close(int number);
bool IsOpen(int number);

// Print #number, text: the text and CR LF.
void PrintLine(int number, const QString& text);
// Print #number, text; : the text alone.
void PrintText(int number, const QString& text);

// The bytes as they stand, with no line end.
void PrintBytes(int number, const QByteArray& bytes);

// Line Input #number: the next line without its end; error 62 after the last line.
QString LineInput(int number);
// The next `count` bytes as they stand; fewer at the end of the file, none after it.
QByteArray InputBytes(int number, qsizetype count);
// EOF(number): true when nothing is left to read.
bool Eof(int number);

} // namespace vb
