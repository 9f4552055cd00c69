#include "win/ProfileIni.h"

#include "vb/CodePage.h"
#include "win/FileLock.h"
#include "win/Folders.h"
#include "win/SafeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace win {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimmed(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && isBlank(s.at(a)))
        ++a;
    while (b > a && isBlank(s.at(b - 1)))
        --b;
    return s.mid(a, b - a);
}

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// One line of the file: its bytes as read (without the line end), the line end, and its text.
struct Line {
    QByteArray raw;
    QByteArray eol;
    QString text;
};

enum class Kind { Other, Section, Entry };

// What a line is: a "[section]" header (name in `name`), a key line (key in `name`, value in
// `value`), or anything else (blank, comment, text before the first section).
Kind classify(const QString& text, QString& name, QString& value)
{
    const QString t = trimmed(text);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return Kind::Other;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        name = trimmed(close < 0 ? t.mid(1) : t.mid(1, close - 1));
        return Kind::Section;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    name = trimmed(eq < 0 ? t : t.left(eq));
    value = eq < 0 ? QString() : trimmed(t.mid(eq + 1));
    return Kind::Entry;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

bool allWindows1252(const QString& s)
{
    for (QChar c : s)
        if (!vb::CodePage::HasWindows1252(c))
            return false;
    return true;
}

// Whether key=value in that section (names trimmed) would read back as written: both names given,
// no line break anywhere (it would add lines of its own), no "]" in the section, and a key that has
// no "=" and does not begin like a section or a comment.
bool writableEntry(const QString& sec, const QString& k, const QString& value)
{
    return !sec.isEmpty() && !k.isEmpty() && !hasLineBreak(sec) && !hasLineBreak(k) && !hasLineBreak(value) &&
           !sec.contains(QLatin1Char(']')) && !k.contains(QLatin1Char('=')) && !k.startsWith(QLatin1Char('[')) &&
           !k.startsWith(QLatin1Char(';')) && !k.startsWith(QLatin1Char('#'));
}

class IniText {
public:
    // Reads the file; false when it does not exist or cannot be read.
    bool load(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = f.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            m_bom = true;
            bytes.remove(0, 3);
        }
        QStringDecoder check(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)QString(check.decode(bytes));
        m_utf8 = !check.hasError();

        qsizetype pos = 0;
        while (pos < bytes.size()) {
            qsizetype nl = bytes.indexOf('\n', pos);
            Line line;
            if (nl < 0) {
                line.raw = bytes.mid(pos);
                pos = bytes.size();
            } else {
                line.raw = bytes.mid(pos, nl - pos);
                line.eol = "\n";
                pos = nl + 1;
                // Every CR before the LF belongs to the line end ("\r\r\n" too), never to a value.
                while (line.raw.endsWith('\r')) {
                    line.raw.chop(1);
                    line.eol.prepend('\r');
                }
                if (m_eol.isEmpty())
                    m_eol = line.eol.size() > 1 ? QByteArray("\r\n") : QByteArray("\n");
            }
            line.text = decode(line.raw);
            m_lines.append(line);
        }
        return true;
    }

    // Index of the header line of the first section of that name, -1 when missing.
    qsizetype findSection(const QString& section) const
    {
        QString name, value;
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            if (classify(m_lines[i].text, name, value) == Kind::Section && sameName(name, section))
                return i;
        return -1;
    }

    // Calls `visit(index, key, value)` for each key line of the section whose header is at `header`,
    // until it returns false. Returns the index of the last key line (the header when none).
    template <class F>
    qsizetype forEachEntry(qsizetype header, F visit) const
    {
        qsizetype last = header;
        QString name, value;
        for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
            const Kind k = classify(m_lines[i].text, name, value);
            if (k == Kind::Section)
                break;
            if (k == Kind::Entry) {
                last = i;
                if (!visit(i, name, value))
                    break;
            }
        }
        return last;
    }

    Line makeLine(const QString& text) const
    {
        Line l;
        l.text = text;
        l.raw = encode(text);
        l.eol = eolForNewLines();
        return l;
    }

    QByteArray eolForNewLines() const { return m_eol.isEmpty() ? QByteArray("\n") : m_eol; }

    // Puts key=value into the section (names trimmed), as the profile service edits a file: the
    // first section of that name and its first key of that name take the value, the key keeping its
    // name as stored and its line end; a missing key goes after the section's last key, a missing
    // section at the end after a blank line. False, with nothing changed, when a name cannot be
    // written in the file's code page.
    bool set(const QString& sec, const QString& k, const QString& value)
    {
        if (!m_utf8 && (!allWindows1252(sec) || !allWindows1252(k)))
            return false;
        const qsizetype header = findSection(sec);
        if (header < 0) {
            if (!m_lines.isEmpty()) {
                if (m_lines.last().eol.isEmpty())
                    m_lines.last().eol = eolForNewLines();
                if (!trimmed(m_lines.last().text).isEmpty())
                    m_lines.append(makeLine(QString()));
            }
            m_lines.append(makeLine(QLatin1Char('[') + sec + QLatin1Char(']')));
            m_lines.append(makeLine(k + QLatin1Char('=') + value));
            return true;
        }
        qsizetype found = -1;
        QString storedName;
        const qsizetype last = forEachEntry(header, [&](qsizetype i, const QString& name, const QString&) {
            if (!sameName(name, k))
                return true;
            found = i;
            storedName = name;
            return false;
        });
        if (found >= 0) {
            Line replaced = makeLine(storedName + QLatin1Char('=') + value);
            replaced.eol = m_lines[found].eol;
            m_lines[found] = replaced;
        } else {
            if (m_lines[last].eol.isEmpty())
                m_lines[last].eol = eolForNewLines();
            m_lines.insert(last + 1, makeLine(k + QLatin1Char('=') + value));
        }
        return true;
    }

    QList<Line>& lines() { return m_lines; }

    QByteArray bytes() const
    {
        QByteArray out;
        if (m_bom)
            out += "\xEF\xBB\xBF";
        for (const Line& l : m_lines)
            out += l.raw + l.eol;
        return out;
    }

private:
    QString decode(const QByteArray& raw) const
    {
        return m_utf8 ? QString::fromUtf8(raw) : vb::CodePage::FromWindows1252(raw);
    }
    QByteArray encode(const QString& text) const { return m_utf8 ? text.toUtf8() : vb::CodePage::ToWindows1252(text); }

    QList<Line> m_lines;
    QByteArray m_eol;
    bool m_utf8 = true;
    bool m_bom = false;
};

// A value loses one pair of quotes around it, double or single, as the service gave it.
QString withoutQuotes(const QString& value)
{
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        return value.mid(1, value.size() - 2);
    return value;
}

// A file as the reads see it: the key lines of each section, of the first header of each name (a
// later header of the same name is not read), and the section names.
struct IniRead {
    struct Entry {
        QString name;
        QString value;
    };
    bool ok = false;
    QHash<QString, QList<Entry>> sectionEntries; // case-folded name -> its key lines, in file order
    QStringList sections;                        // each once, as first written, in file order

    void load(const QString& path)
    {
        IniText ini;
        ok = ini.load(path);
        if (!ok)
            return;
        QString name, value;
        QList<Entry>* current = nullptr;
        for (const Line& line : ini.lines()) {
            const Kind k = classify(line.text, name, value);
            if (k == Kind::Section) {
                const QString folded = name.toCaseFolded();
                if (sectionEntries.contains(folded)) {
                    current = nullptr;
                } else {
                    current = &sectionEntries[folded];
                    sections << name;
                }
            } else if (k == Kind::Entry && current) {
                current->append({name, value});
            }
        }
    }
    // The section's key lines; null when the file has no such section.
    const QList<Entry>* findSection(const QString& section) const
    {
        const auto it = sectionEntries.constFind(section.toCaseFolded());
        return it == sectionEntries.constEnd() ? nullptr : &*it;
    }
};

// The readings kept by the live ProfileReadScope objects, by path.
struct KeptRead {
    int scopes = 0;
    std::shared_ptr<IniRead> read; // null until the first read, and after a write
};
QHash<QString, KeptRead>& keptReads()
{
    static QHash<QString, KeptRead> kept;
    return kept;
}

// The file as it reads now: the kept reading while a scope holds the path, else a fresh one.
std::shared_ptr<const IniRead> readFile(const QString& path)
{
    const auto it = keptReads().find(path);
    if (it != keptReads().end() && it->read)
        return it->read;
    auto read = std::make_shared<IniRead>();
    read->load(path);
    if (it != keptReads().end())
        it->read = read;
    return read;
}

void dropKeptRead(const QString& path)
{
    const auto it = keptReads().find(path);
    if (it != keptReads().end())
        it->read.reset();
}

} // namespace

ProfileReadScope::ProfileReadScope(const QString& file) : m_path(NativePath(file))
{
    ++keptReads()[m_path].scopes;
}

ProfileReadScope::~ProfileReadScope()
{
    const auto it = keptReads().find(m_path);
    if (it != keptReads().end() && --it->scopes <= 0)
        keptReads().erase(it);
}

QString ReadProfileString(const QString& file, const QString& section, const QString& key, const QString& defaultValue,
                          int bufferSize)
{
    if (bufferSize <= 0)
        return QString();
    QString result = defaultValue;
    while (!result.isEmpty() && result.endsWith(QLatin1Char(' ')))
        result.chop(1);

    const std::shared_ptr<const IniRead> read = readFile(NativePath(file));
    if (const QList<IniRead::Entry>* entries = read->ok ? read->findSection(trimmed(section)) : nullptr) {
        const QString wanted = trimmed(key);
        for (const IniRead::Entry& e : *entries)
            if (sameName(e.name, wanted)) {
                result = withoutQuotes(e.value);
                break;
            }
    }
    return result.left(bufferSize - 1);
}

QStringList ReadProfileKeys(const QString& file, const QString& section, int bufferSize)
{
    QStringList keys;
    if (bufferSize <= 2)
        return keys;
    const std::shared_ptr<const IniRead> read = readFile(NativePath(file));
    if (!read->ok)
        return keys;
    const QList<IniRead::Entry>* entries = read->findSection(trimmed(section));
    if (!entries)
        return keys;
    // Room for the names and their NULs, the final NUL aside.
    qsizetype room = bufferSize - 1;
    for (const IniRead::Entry& e : *entries) {
        if (e.name.size() + 1 <= room) {
            keys.append(e.name);
            room -= e.name.size() + 1;
            continue;
        }
        if (room > 1)
            keys.append(e.name.left(room - 1));
        break;
    }
    return keys;
}

QStringList ReadProfileSections(const QString& file)
{
    return readFile(NativePath(file))->sections;
}

bool HasProfileSection(const QString& file, const QString& section)
{
    const std::shared_ptr<const IniRead> read = readFile(NativePath(file));
    return read->ok && read->findSection(trimmed(section)) != nullptr;
}

bool WriteProfileString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    return WriteProfileStrings(file, {{section, key, value}});
}

bool WriteProfileStrings(const QString& file, const QList<ProfileEntry>& entries)
{
    for (const ProfileEntry& e : entries)
        if (!writableEntry(trimmed(e.section), trimmed(e.key), e.value))
            return false;
    if (entries.isEmpty())
        return true;

    const QString path = NativePath(file);
    // A reading kept of the file is no longer what it holds, whatever becomes of the write.
    dropKeptRead(path);
    // A read-only file is not replaced: the write fails as it does for the file itself.
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable())
        return false;
    // The whole read-modify-write under the file's lock, so that writers in other processes wait
    // and none loses the keys of another.
    FileLock lock;
    if (!lock.Lock(path))
        return false;
    IniText ini;
    if (!ini.load(path))
        return false; // there but unreadable: never replace it with a file of these keys alone
    for (const ProfileEntry& e : entries)
        if (!ini.set(trimmed(e.section), trimmed(e.key), e.value))
            return false; // a name the file's code page cannot hold
    // The locked file is the one the path names: the new file takes its permissions.
    struct stat mode {};
    if (::fstat(lock.Descriptor(), &mode) != 0)
        return false;

    // Written as a new file of the folder renamed over it: a kill or a full disk leaves the old file
    // or the new one. The lock is on the old file, which a waiting writer sees is no longer named by
    // the path.
    const QByteArray bytes = ini.bytes();
    return WriteFileInPlaceOfWithPermissions(
        path, [&](QFile& out) { return out.write(bytes) == bytes.size() && out.flush(); }, mode.st_mode & 07777);
}

} // namespace win
