#pragma once
// Windows-1252 and CP850 (OEM) tables of our own, one byte a character. A character with no form in
// the target code page becomes "?" so that fixed widths hold. The five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081.. as under Windows, so every byte
// round-trips.
#include <QByteArray>
#include <QString>

namespace vb::CodePage {

QByteArray ToWindows1252(const QString& text);
QString FromWindows1252(const QByteArray& bytes);
QByteArray ToCP850(const QString& text);
QString FromCP850(const QByteArray& bytes);
// OEM (CP850) bytes to ANSI (Windows-1252) bytes and back, as OemToChar and CharToOem did.
QByteArray OemToAnsi(const QByteArray& oem);
QByteArray AnsiToOem(const QByteArray& ansi);
// The same on texts whose characters stand for the bytes of one code page (a line read as
// Windows-1252 that holds CP850 bytes, and back); the length does not change.
QString OemToAnsiText(const QString& oemText);
QString AnsiToOemText(const QString& ansiText);
// True when the character has a Windows-1252 form.
bool HasWindows1252(QChar c);

} // namespace vb::CodePage
