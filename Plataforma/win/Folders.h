#pragma once
// Folders and file facts the program asks of the system: the program folder, the "Windows folder"
// of the settings shared by the administration's programs, the temporary folder and temporary
// names, the read-only attribute. Paths never change case; "\" in a path is read as "/".
#include <QString>

namespace win {

// The path with every "\" turned into "/" (the program's procedures write Windows paths).
QString NativePath(const QString& path);

// The folder of the running executable, without a final "/".
QString ProgramFolder();
// The process's current folder, without a final "/".
QString CurrentFolder();

// The "Windows folder": $DEKOR_WINDIR when set, else $XDG_CONFIG_HOME/TZK (~/.config/TZK when
// XDG_CONFIG_HOME is not set); created when missing. Without a final "/".
QString WindowsFolder();
// The system folder: the same place as the Windows folder.
QString SystemFolder();

// The temporary folder: a private folder of this user (mode 0700) inside the system's temporary
// folder, ending in "/". Empty when it cannot be made private (it exists and belongs to someone
// else, or is not a folder).
QString TempFolder();

// From now on TempFolder() answers a new folder of this process inside it (a staging folder of ours,
// see win/SafeFiles.h, mode 0700), so that a process killed on the way leaves its work files where
// the next one recognises them: the folders of processes no longer running are removed first. False
// (and TempFolder() unchanged) when it cannot be made.
bool UseProcessTempFolder(const QByteArray& forName);
// Removes the folder of UseProcessTempFolder with what it holds; TempFolder() is the user's again.
void ReleaseProcessTempFolder();

// A temporary name as GetTempFileName forms it: the folder, the first three characters of the
// prefix, the number in hexadecimal capitals (only its low 16 bits count) and ".TMP".
// Number 0: a free number is picked and the file is created empty, exclusively and private (0600).
// Any other number: the name is only formed. Empty when the folder is empty or does not exist, or
// when no file could be created.
QString TempFileName(const QString& folder, const QString& prefix, unsigned number = 0);

// Opens the file for writing and closes it again: creates it empty and private (0600), or empties
// it. Does not follow a symbolic link. False when it cannot be opened.
bool RecreateFile(const QString& path);

// The short form of a path: the path itself on this system.
QString ShortPathName(const QString& path);

// The read-only attribute, as the owner's write permission: true when the file exists and its owner
// may not write it. SetReadOnly removes every write permission, or gives the owner back write
// permission. False when the file does not exist or its mode cannot be changed.
bool IsReadOnly(const QString& path);
bool SetReadOnly(const QString& path, bool readOnly);

} // namespace win
